#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>

extern "C" {
void GOMP_parallel_sections(void (*body)(void*), void* data, unsigned threads, unsigned count, unsigned flags);
unsigned GOMP_sections_next();
void GOMP_sections_end_nowait();
}

namespace {

struct Record {
    std::vector<unsigned> sections;
    std::vector<unsigned> inner;
};

// What the compiler makes of a "parallel sections" region: take sections until none is left.
void innerBody(void* data)
{
    auto* record = static_cast<Record*>(data);
    for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next())
        record->inner.push_back(s);
    GOMP_sections_end_nowait();
}

void outerBody(void* data)
{
    auto* record = static_cast<Record*>(data);
    for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next()) {
        record->sections.push_back(s);
        if (s == 2) // a region inside a section leaves the outer one's count as it was
            GOMP_parallel_sections(innerBody, data, 0, 3, 0);
    }
    GOMP_sections_end_nowait();
}

} // namespace

TEST(InlineParallelSections, EverySectionRunsOnceInOrderAndRegionsNest)
{
    Record record;
    GOMP_parallel_sections(outerBody, &record, 4, 4, 0);
    EXPECT_EQ(record.sections, (std::vector<unsigned>{1, 2, 3, 4}));
    EXPECT_EQ(record.inner, (std::vector<unsigned>{1, 2, 3}));
}

// The recogniser's library finds the program's definitions first, wherever it is loaded from.
TEST(InlineParallelSections, TheProgramExportsThem)
{
    Dl_info program{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&innerBody), &program), 0);
    for (const char* name : {"GOMP_parallel_sections", "GOMP_sections_next", "GOMP_sections_end_nowait"}) {
        void* found = ::dlsym(RTLD_DEFAULT, name);
        Dl_info info{};
        ASSERT_NE(found, nullptr) << name;
        ASSERT_NE(::dladdr(found, &info), 0) << name;
        EXPECT_EQ(info.dli_fbase, program.dli_fbase) << name << " comes from " << info.dli_fname;
    }
}
