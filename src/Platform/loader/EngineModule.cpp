#include "loader/EngineModule.h"

#include "loader/MappedFiles.h"
#include "loader/ModuleEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

#ifndef LUMZO_PRIVATE_DIR_FROM_BIN
#define LUMZO_PRIVATE_DIR_FROM_BIN "../lib/lumzo"
#endif

namespace Platform {

namespace {

QString executableDirectory()
{
    // /proc/self/exe names the binary itself, whatever argv[0] or the working folder say.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

QString privateDirectory()
{
    const QString own = executableDirectory();
    const QString relative = QDir::cleanPath(own + QLatin1Char('/') + QLatin1String(LUMZO_PRIVATE_DIR_FROM_BIN));
    // The program itself sits in the private folder; the command and the tests sit in bin/.
    if (QFileInfo::exists(own + QStringLiteral("/lumzo-ocr.so")) || !QFileInfo::exists(relative))
        return own;
    return relative;
}

QString engineModulePath(const QString& name)
{
    return privateDirectory() + QStringLiteral("/lumzo-") + name + QStringLiteral(".so");
}

EngineModule::EngineModule(void* handle, QString path, MappedFiles::Paths brought)
    : handle_(handle), path_(std::move(path)), brought_(std::move(brought))
{}

EngineModule::~EngineModule()
{
    ::dlclose(handle_);
    // What the module brought in and could not take away (a library that can never be
    // unloaded) gives its pages back.
    MappedFiles::pageOut(brought_);
}

std::shared_ptr<EngineModule> EngineModule::open(const QString& name, QString* error)
{
    const QString path = engineModulePath(name);
    // An absolute path only: the loader's search path never picks which code runs here.
    // RTLD_NOW reports a missing symbol here, not as a crash in the middle of a reading.
    const MappedFiles::Paths before = MappedFiles::now();
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    std::shared_ptr<EngineModule> module(
        new EngineModule(handle, path, MappedFiles::added(before, MappedFiles::now())));
    using AbiFunction = int (*)();
    const auto abi = reinterpret_cast<AbiFunction>(module->symbol(kEngineModuleAbiSymbol));
    if (!abi || abi() != LUMZO_ENGINE_MODULE_ABI) {
        if (error)
            *error = QStringLiteral("%1 belongs to another build of Lumzo").arg(path);
        return nullptr;
    }
    return module;
}

void* EngineModule::symbol(const char* name) const
{
    return ::dlsym(handle_, name);
}

} // namespace Platform
