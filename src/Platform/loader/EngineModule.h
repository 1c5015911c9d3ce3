#pragma once

#include "loader/MappedFiles.h"

#include <QString>
#include <memory>

namespace Platform {

// One engine module (a shared object beside the program) opened with dlopen and closed when the
// last owner lets go. The heavy libraries it links come in with it and leave with it, so a
// process maps them only while it uses them.
class EngineModule {
public:
    ~EngineModule();
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    // Opens "lumzo-<name>.so" from the program's private folder. Null with a reason when it is
    // missing, does not load or was built for another program.
    static std::shared_ptr<EngineModule> open(const QString& name, QString* error);

    // The module's factory of that name, or null when it has none.
    void* symbol(const char* name) const;
    const QString& path() const { return path_; }

private:
    EngineModule(void* handle, QString path, MappedFiles::Paths brought);

    void* handle_;
    QString path_;
    MappedFiles::Paths brought_; // the files the module's opening mapped
};

// The folder of the program's own binaries and modules: next to this executable when it lives
// there, otherwise the private folder relative to the bin folder (the command, the tests).
QString privateDirectory();
// Where the module of that name would be.
QString engineModulePath(const QString& name);

} // namespace Platform
