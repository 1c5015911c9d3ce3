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

// A one-pixel rule drawn with anti-aliasing and scaled up is light grey, not black.
constexpr int kInk = 192;
// Letters beside a gap reach into it with their lighter edges; only solid ink counts there.
constexpr int kSolidInk = 96;

} // namespace

QString TesseractConfig::defaultDataPath()
{
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return QString::fromLocal8Bit(prefix);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

int TesseractConfig::standardPageSegMode()
{
    return tesseract::PSM_AUTO;
}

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
    {}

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
    // Lines are rebuilt from their words, so the gap between two words can be looked at: the
    // recogniser's models often read an underscore joining two words (snake_case, URLs) as a
    // space, though its ink is plainly in the gap.
    void readLines(tesseract::TessBaseAPI& api, const PreparedImage& prepared)
    {
        const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (!it)
            return;
        it->Begin();
        if (it->Empty(tesseract::RIL_WORD))
            return;
        bool more = true;
        while (more) {
            QuilmoCore::EngineObservation o;
            int left = 0, top = 0, right = 0, bottom = 0;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            const QRect line(left, top, right - left, bottom - top);
            int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
            const int baseline = it->Baseline(tesseract::RIL_TEXTLINE, &bx1, &by1, &bx2, &by2)
                                     ? (by1 + by2) / 2
                                     : line.bottom() - line.height() / 4;
            o.box = prepared.toNormalised(line);
            const float confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);

            QString text;
            QRect previous;
            for (;;) {
                const std::unique_ptr<char[], TextDeleter> word(it->GetUTF8Text(tesseract::RIL_WORD));
                it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom);
                const QRect box(left, top, right - left, bottom - top);
                if (word && *word.get()) {
                    if (!text.isEmpty())
                        text += underscoreBetween(prepared.image, previous, box, line, baseline) ? QLatin1Char('_')
                                                                                                 : QLatin1Char(' ');
                    text += QString::fromUtf8(word.get());
                    previous = box;
                }
                const bool lastOfLine = it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD);
                more = it->Next(tesseract::RIL_WORD);
                if (lastOfLine || !more)
                    break;
            }
            o.top = QuilmoCore::EngineObservation::Candidate{text, confidence};
            results_.push_back(std::move(o));
        }
    }

    // An underscore is a thin dark rule across most of the gap at or just under the baseline,
    // with nothing else in the gap above it, that does not go on under the words.
    static bool underscoreBetween(const QImage& grey, const QRect& a, const QRect& b, const QRect& line, int baseline)
    {
        int x0 = a.left() + a.width();
        int x1 = b.left();
        if (x1 - x0 > line.height() * 2 || x1 < x0 || grey.format() != QImage::Format_Grayscale8)
            return false;
        // The recogniser may have given the underscore's ink to the words beside it and left a
        // gap of a pixel or two: look at a character's width around it then.
        const int narrowest = std::max(2, line.height() / 3);
        if (x1 - x0 < narrowest) {
            const int grow = (narrowest - (x1 - x0) + 1) / 2;
            x0 -= grow;
            x1 += grow;
        }
        const int gap = x1 - x0;
        auto share = [&](int y, int from, int to, int ink = kInk) {
            if (y < 0 || y >= grey.height() || to <= from)
                return 0.0;
            const uchar* row = grey.constScanLine(y);
            int dark = 0;
            for (int x = std::max(0, from); x < std::min(grey.width(), to); ++x)
                dark += row[x] < ink;
            return double(dark) / (to - from);
        };
        auto darkShare = [&](int y) { return share(y, x0, x1); };
        const int below = std::max(3, line.height() / 3);
        int ruleRow = -1;
        for (int y = baseline - 1; y <= baseline + below && ruleRow < 0; ++y)
            // A proportional font's underscore is narrower than the gap around it.
            if (darkShare(y) >= 0.55)
                ruleRow = y;
        if (ruleRow < 0)
            return false;
        // An underline (a link) runs on under the words as well; an underscore does not.
        for (int y = ruleRow - 1; y <= ruleRow + 1; ++y)
            if (share(y, a.left(), x0) > 0.6 || share(y, x1, b.left() + b.width()) > 0.6)
                return false;
        // Above it the gap is empty, but for the anti-aliased edges of the letters beside it.
        const int edge = std::min(2, gap / 4);
        for (int y = line.top(); y < baseline - std::max(2, line.height() / 8); ++y)
            if (share(y, a.left() + a.width() + edge, b.left() - edge, kSolidInk) > 0.2)
                return false;
        return true;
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
