/*
 * Provides proxies for the text recogniser and the barcode detector that open the real engine's
 * module on first use and forward calls to it. The loaded engine and its module travel together in
 * a shared Loaded object; a mutex covers loading, copying and taking that pointer, while the
 * engine's own work runs outside it. Each ModuleRun holds the pointer too, so the code stays
 * mapped as long as a run may execute it. A failed load is not remembered: the next call tries
 * again.
 */
#include "loader/Engines.h"

#include "loader/EngineModule.h"
#include "loader/HeapTrim.h"
#include "loader/modules/EngineFactories.h"
#include "log/Log.h"

#include <mutex>

namespace Platform::Engines {

namespace {

// An engine and the module its code lives in; the engine goes first.
template <typename Interface> struct Loaded {
    std::shared_ptr<EngineModule> module;
    std::unique_ptr<Interface> engine;

    // The engine's destructor is module code, so it must run before the last EngineModule
    // reference goes and dlclose unmaps it.
    ~Loaded() { engine.reset(); }
};

// error must not be null: a missing factory writes to it directly.
template <typename Interface>
std::shared_ptr<Loaded<Interface>> load(const QString& moduleName, const char* factoryName, QString* error)
{
    std::shared_ptr<EngineModule> module = EngineModule::open(moduleName, error);
    if (!module)
        return nullptr;
    using Factory = Interface* (*)();
    const auto factory = reinterpret_cast<Factory>(module->symbol(factoryName));
    if (!factory) {
        *error = QStringLiteral("%1 has no %2").arg(module->path(), QLatin1String(factoryName));
        return nullptr;
    }
    auto loaded = std::make_shared<Loaded<Interface>>();
    loaded->engine.reset(factory());
    loaded->module = std::move(module);
    return loaded;
}

// Carries a load failure to the caller as an ordinary run: perform() returns the reason at once
// and results() stays empty.
class FailedRun final : public QuilmoCore::RecognitionRun {
public:
    explicit FailedRun(QString reason) : reason_(std::move(reason)) {}
    std::optional<QString> perform(const QImage&) override { return reason_; }
    void cancel() override {}
    std::vector<QuilmoCore::EngineObservation> results() const override { return {}; }

private:
    QString reason_;
};

// A run keeps its engine's module mapped until it is gone.
class ModuleRun final : public QuilmoCore::RecognitionRun {
public:
    ModuleRun(std::shared_ptr<Loaded<QuilmoCore::RecognitionEngine>> loaded,
              std::unique_ptr<QuilmoCore::RecognitionRun> run)
        : loaded_(std::move(loaded)), run_(std::move(run))
    {}
    // The run's destructor is module code as well, so it goes before loaded_ may close the module.
    ~ModuleRun() override { run_.reset(); }
    std::optional<QString> perform(const QImage& image) override { return run_->perform(image); }
    void cancel() override { run_->cancel(); }
    std::vector<QuilmoCore::EngineObservation> results() const override { return run_->results(); }

private:
    std::shared_ptr<Loaded<QuilmoCore::RecognitionEngine>> loaded_;
    std::unique_ptr<QuilmoCore::RecognitionRun> run_;
};

class LazyRecognitionEngine final : public QuilmoCore::RecognitionEngine {
public:
    std::unique_ptr<QuilmoCore::RecognitionRun> makeRun(const QuilmoCore::OCROptions& options) override
    {
        QString error;
        const auto loaded = current(&error);
        if (!loaded)
            return std::make_unique<FailedRun>(error);
        return std::make_unique<ModuleRun>(loaded, loaded->engine->makeRun(options));
    }

    std::optional<QStringList> supportedLanguages() override
    {
        QString error;
        const auto loaded = current(&error);
        if (!loaded)
            return std::nullopt;
        return loaded->engine->supportedLanguages();
    }

    // Takes the pointer out under the lock and does the slow rest outside, so a makeRun() arriving
    // meanwhile isn't held up and gets a new engine. With two runs alive, idle.reset() drops one
    // of three references, and the module stays open until both runs are gone.
    void releaseIdle() override
    {
        std::shared_ptr<Loaded<QuilmoCore::RecognitionEngine>> idle;
        {
            const std::lock_guard guard(lock_);
            idle = std::move(loaded_);
        }
        if (!idle)
            return;
        idle->engine->releaseIdle();
        // The module closes here, or when the last run still under way ends.
        idle.reset();
        // Comes after the reset so that memory the engine freed on its way out can go back to the
        // system too.
        HeapTrim::trimNow();
    }

private:
    // Returns a copy of the pointer, so releaseIdle() on another thread can't destroy the engine
    // the caller is about to use. The lock is held through loading, so two simultaneous first
    // callers open the module once.
    std::shared_ptr<Loaded<QuilmoCore::RecognitionEngine>> current(QString* error)
    {
        const std::lock_guard guard(lock_);
        if (!loaded_) {
            loaded_ = load<QuilmoCore::RecognitionEngine>(QStringLiteral("ocr"), kRecognitionEngineFactory, error);
            if (!loaded_)
                qCWarning(Log::ocr) << "the text recogniser could not be loaded:" << *error;
        }
        return loaded_;
    }

    std::mutex lock_;
    std::shared_ptr<Loaded<QuilmoCore::RecognitionEngine>> loaded_;
};

class LazyCodeDetector final : public QuilmoCore::CodeDetector {
public:
    // The lock is released before the engine's detect() runs, so one long scan doesn't keep other
    // threads from starting theirs.
    std::vector<QuilmoCore::CodeDetection> detect(const QImage& image) const override
    {
        std::shared_ptr<Loaded<QuilmoCore::CodeDetector>> loaded;
        {
            const std::lock_guard guard(lock_);
            if (!loaded_) {
                QString error;
                loaded_ = load<QuilmoCore::CodeDetector>(QStringLiteral("codes"), kCodeDetectorFactory, &error);
                if (!loaded_)
                    throw QuilmoCore::CodeDetectionError("the code reader could not be loaded: " + error.toStdString());
            }
            loaded = loaded_;
        }
        return loaded->engine->detect(image);
    }

private:
    mutable std::mutex lock_;
    mutable std::shared_ptr<Loaded<QuilmoCore::CodeDetector>> loaded_;
};

} // namespace

std::shared_ptr<QuilmoCore::RecognitionEngine> recognitionEngine()
{
    return std::make_shared<LazyRecognitionEngine>();
}

std::shared_ptr<QuilmoCore::CodeDetector> codeDetector()
{
    return std::make_shared<LazyCodeDetector>();
}

} // namespace Platform::Engines
