#pragma once

#include <functional>

namespace QuilmoCore {

// The process-wide focus-return hook. The controller sets it at launch; a transient
// interaction calls it when it ends, only when it is set.
struct Foco {
    static inline std::function<void()> devolver;

    static void devolverSePresente()
    {
        if (devolver)
            devolver();
    }
};

} // namespace QuilmoCore
