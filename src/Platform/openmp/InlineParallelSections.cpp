// The recogniser runs every engine on one thread (OMP_THREAD_LIMIT=1) and reads large areas
// in bands on threads of its own. Its network still opens an OpenMP "parallel sections" region
// at every time step of every line, and the OpenMP runtime sets up a team for it and ends it
// with a futex wake-up even when the team is one thread: more than a million system calls for
// a full screen of text, about a tenth of the reading's time. With one thread allowed, the
// program's own definitions below run the sections in place, in order, as that one thread
// would. With more allowed, or within sections this code did not start, the runtime's own
// functions do the work.
//
// The program exports these names (see the layer's CMakeLists.txt), so the recogniser's library
// binds to them wherever it is loaded from.

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

using SectionsBody = void (*)(void*);
using ParallelSections = void (*)(SectionsBody, void*, unsigned, unsigned, unsigned);
using SectionsNext = unsigned (*)();
using SectionsEnd = void (*)();

// The sections of the region this thread runs in place: the next one to hand out and how many
// there are. Zero sections: not in such a region.
struct InPlaceSections {
    unsigned next = 0;
    unsigned count = 0;
};
thread_local InPlaceSections inPlace;

bool oneThreadAllowed()
{
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    return limit && std::strcmp(limit, "1") == 0;
}

template <typename Function> Function runtimeFunction(const char* name, const char* version)
{
    return reinterpret_cast<Function>(::dlvsym(RTLD_NEXT, name, version));
}

} // namespace

extern "C" {

void GOMP_parallel_sections(SectionsBody body, void* data, unsigned threads, unsigned count, unsigned flags)
{
    static const bool inPlaceAllowed = oneThreadAllowed();
    static const auto runtime = runtimeFunction<ParallelSections>("GOMP_parallel_sections", "GOMP_4.0");
    if (!inPlaceAllowed && runtime) {
        runtime(body, data, threads, count, flags);
        return;
    }
    const InPlaceSections outer = inPlace;
    inPlace = {1, count};
    body(data);
    inPlace = outer;
}

unsigned GOMP_sections_next()
{
    if (inPlace.count == 0) {
        static const auto runtime = runtimeFunction<SectionsNext>("GOMP_sections_next", "GOMP_1.0");
        return runtime ? runtime() : 0;
    }
    return inPlace.next <= inPlace.count ? inPlace.next++ : 0;
}

void GOMP_sections_end_nowait()
{
    if (inPlace.count == 0) {
        static const auto runtime = runtimeFunction<SectionsEnd>("GOMP_sections_end_nowait", "GOMP_1.0");
        if (runtime)
            runtime();
    }
}
}
