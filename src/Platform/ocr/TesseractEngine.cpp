#include "ocr/TesseractEngine.h"

#include "ocr/TesseractLanguages.h"

#include <QFile>
#include <atomic>
#include <malloc.h>
#include <mutex>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace Platform {

namespace {

struct ApiDeleter {
    void operator()(tesseract::TessBaseAPI* api) const
    {
        api->End();
        delete api;
    }
};
using Api = std::unique_ptr<tesseract::TessBaseAPI, ApiDeleter>;

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

// The prepared image is scaled; the recogniser's notion of resolution follows it, so its size
// filters treat the text as the ordinary print sizes it is trained on.
constexpr int kScreenDpi = 96;

} // namespace

QString TesseractConfig::defaultDataPath()
{
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return QString::fromLocal8Bit(prefix);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

int TesseractConfig::standardPageSegMode() { return tesseract::PSM_AUTO; }

struct TesseractEngine::Shared {
    TesseractConfig config;
    std::mutex lock; // guards the idle engine only
    Api idle;
    std::string idleLanguages;

    Api take(const std::string& languages, std::string* error)
    {
        {
            const std::lock_guard guard(lock);
            if (idle && idleLanguages == languages)
                return std::move(idle);
        }
        Api api(new tesseract::TessBaseAPI);
        const QByteArray path = QFile::encodeName(config.dataPath);
        if (api->Init(path.constData(), languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
            *error = "the recogniser could not load its data for \"" + languages + "\" from " + path.toStdString();
            return nullptr;
        }
        // Screen captures carry no resolution, and the messages would go to our stderr.
        api->SetVariable("debug_file", "/dev/null");
        return api;
    }

    void giveBack(Api api, const std::string& languages)
    {
        api->Clear();
        const std::lock_guard guard(lock);
        if (!idle) {
            idle = std::move(api);
            idleLanguages = languages;
        }
    }
};

namespace {

class TesseractRun final : public QuilmoCore::RecognitionRun {
public:
    TesseractRun(std::shared_ptr<TesseractEngine::Shared> shared, std::string languages)
        : shared_(std::move(shared)), languages_(std::move(languages))
    {
    }

    std::optional<QString> perform(const QImage& image) override
    {
        if (cancelled_)
            return QStringLiteral("cancelled");
        const PreparedImage prepared = ScreenTextPreparation::prepare(image, shared_->config.preparation);
        if (prepared.image.isNull())
            return QStringLiteral("the image could not be prepared");

        std::string error;
        Api api = shared_->take(languages_, &error);
        if (!api)
            return QString::fromStdString(error);
        if (cancelled_) {
            shared_->giveBack(std::move(api), languages_);
            return QStringLiteral("cancelled");
        }

        api->SetPageSegMode(static_cast<tesseract::PageSegMode>(shared_->config.pageSegMode));
        api->SetImage(prepared.image.constBits(), prepared.image.width(), prepared.image.height(), 1,
                      int(prepared.image.bytesPerLine()));
        api->SetSourceResolution(int(kScreenDpi * prepared.scaleY));

        tesseract::ETEXT_DESC monitor;
        monitor.cancel = [](void* flag, int) { return static_cast<std::atomic<bool>*>(flag)->load(); };
        monitor.cancel_this = &cancelled_;
        const int status = api->Recognize(&monitor);
        if (cancelled_) {
            // Whatever the engine holds now belongs to a request nobody waits for.
            shared_->giveBack(std::move(api), languages_);
            return QStringLiteral("cancelled");
        }
        if (status != 0) {
            shared_->giveBack(std::move(api), languages_);
            return QStringLiteral("the recogniser failed on this image");
        }
        readLines(*api, prepared);
        shared_->giveBack(std::move(api), languages_);
        return std::nullopt;
    }

    void cancel() override { cancelled_ = true; }

    std::vector<QuilmoCore::EngineObservation> results() const override { return results_; }

private:
    void readLines(tesseract::TessBaseAPI& api, const PreparedImage& prepared)
    {
        const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (!it)
            return;
        constexpr auto level = tesseract::RIL_TEXTLINE;
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(level, &left, &top, &right, &bottom))
                continue;
            QuilmoCore::EngineObservation o;
            o.box = prepared.toNormalised(QRect(left, top, right - left, bottom - top));
            const std::unique_ptr<char[], TextDeleter> text(it->GetUTF8Text(level));
            if (text)
                o.top = QuilmoCore::EngineObservation::Candidate{QString::fromUtf8(text.get()),
                                                                 std::clamp(it->Confidence(level) / 100.0f, 0.0f, 1.0f)};
            results_.push_back(std::move(o));
        } while (it->Next(level));
    }

    std::shared_ptr<TesseractEngine::Shared> shared_;
    std::string languages_;
    std::atomic<bool> cancelled_{false};
    std::vector<QuilmoCore::EngineObservation> results_;
};

} // namespace

TesseractEngine::TesseractEngine(TesseractConfig config) : shared_(std::make_shared<Shared>())
{
    shared_->config = std::move(config);
}

TesseractEngine::~TesseractEngine() = default;

std::unique_ptr<QuilmoCore::RecognitionRun> TesseractEngine::makeRun(const QuilmoCore::OCROptions& options)
{
    QString languages = TesseractLanguages::languageArgument(options.languages);
    if (languages.isEmpty())
        languages = QStringLiteral("eng");
    return std::make_unique<TesseractRun>(shared_, languages.toStdString());
}

std::optional<QStringList> TesseractEngine::supportedLanguages()
{
    return TesseractLanguages::installed(shared_->config.dataPath);
}

void TesseractEngine::releaseIdle()
{
    Api idle;
    {
        const std::lock_guard guard(shared_->lock);
        idle = std::move(shared_->idle);
    }
    if (!idle)
        return;
    idle.reset();
    // The models are many small allocations: without a trim the heap keeps their pages.
    ::malloc_trim(0);
}

void TesseractEngine::preload(const QuilmoCore::OCROptions& options) const
{
    for (const QString& id : options.languages) {
        const auto code = TesseractLanguages::codeFor(id);
        if (!code)
            continue;
        QFile file(shared_->config.dataPath + QLatin1Char('/') + *code + QStringLiteral(".traineddata"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        char buffer[1 << 16];
        while (file.read(buffer, sizeof buffer) > 0) {
        }
    }
}

} // namespace Platform
