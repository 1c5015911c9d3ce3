#pragma once

// The files this process maps, as /proc/self/maps names them, and a way to give the pages of
// some of them back. An engine's libraries can outlive its module: a library with unique symbols
// (the recogniser's) can never be unloaded, so after the module closes its code would stay
// resident for good. Handing those pages back costs nothing but a reread if the engine returns.
//
// Usage: `auto before = MappedFiles::now(); dlopen(...); auto added = MappedFiles::now() - before;`
//        later, after dlclose: `MappedFiles::pageOut(added);`

#include <set>
#include <string>

namespace Platform::MappedFiles {

using Paths = std::set<std::string>;

// The paths of every file mapping of this process.
Paths now();
// What `later` maps that `earlier` did not.
Paths added(const Paths& earlier, const Paths& later);
// Asks the kernel to reclaim the clean pages of every mapping of these files that is still
// there. Pages this process changed (relocations) stay; nothing changes what the mappings hold.
// The number of mappings advised.
int pageOut(const Paths& files);

} // namespace Platform::MappedFiles
