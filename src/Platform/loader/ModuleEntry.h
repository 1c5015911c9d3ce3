#pragma once

// The program and its engine modules are built together; a module from another build is refused.
// Bump when an engine interface changes shape.
#define LUMZO_ENGINE_MODULE_ABI 2

#define LUMZO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Every module answers its build's interface version under this symbol.
inline constexpr const char* kEngineModuleAbiSymbol = "lumzo_module_abi";

#define LUMZO_DECLARE_ENGINE_MODULE()                                                                                  \
    LUMZO_MODULE_EXPORT int lumzo_module_abi()                                                                         \
    {                                                                                                                  \
        return LUMZO_ENGINE_MODULE_ABI;                                                                                \
    }
