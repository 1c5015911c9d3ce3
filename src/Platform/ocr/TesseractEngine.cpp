#include "ocr/TesseractEngine.h"

#include "ocr/BitmapGlyphs.h"
#include "ocr/ScreenTextWords.h"
#include "ocr/TesseractLanguages.h"
#include "ocr/WordGaps.h"
#include "ocr/WorkerBudget.h"

#include <QFile>
#include <atomic>
#include <functional>
#include <malloc.h>
#include <map>
#include <mutex>
#include <optional>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>
#include <thread>
#include <utility>

namespace Platform {

using ScreenTextPreparation::Band;
using WorkerBudget::enginesMemoryAllows;
using WorkerBudget::usableCores;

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

int TesseractConfig::standardPageSegMode()
{
    return tesseract::PSM_AUTO;
}

int TesseractConfig::terminalPageSegMode()
{
    return tesseract::PSM_SINGLE_BLOCK;
}

struct TesseractEngine::Shared {
    TesseractConfig config;
    std::mutex lock; // guards the idle engines only
    // Engines kept between runs, by their languages: one per worker a large area was read by.
    std::map<std::string, std::vector<Api>> idle;
    std::size_t keep = 1;
    std::once_flag librarySettings;

    Api take(const std::string& language, std::string* error)
    {
        {
            const std::lock_guard guard(lock);
            if (auto pool = idle.find(language); pool != idle.end() && !pool->second.empty()) {
                Api api = std::move(pool->second.back());
                pool->second.pop_back();
                return api;
            }
        }
        Api api(new tesseract::TessBaseAPI);
        const QByteArray path = QFile::encodeName(config.dataPath);
        std::vector<std::string> names, values;
        for (const auto& [name, value] : config.variables) {
            names.push_back(name);
            values.push_back(value);
        }
        if (api->Init(path.constData(), language.c_str(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                      false) != 0) {
            *error = "the recogniser could not load its data for \"" + language + "\" from " + path.toStdString();
            return nullptr;
        }
        // Screen captures carry no resolution, and the messages would go to our stderr.
        api->SetVariable("debug_file", "/dev/null");
        // Paragraphs are not used, and finding them from the text walks every line again. The
        // setting is the library's, shared by every engine: it is set once.
        std::call_once(librarySettings, [&] { api->SetVariable("paragraph_text_based", "false"); });
        return api;
    }

    // A run keeps up to `engines` engines for the next one, and lets go of those of other
    // languages.
    void prepareFor(const std::string& languages, std::size_t engines)
    {
        std::map<std::string, std::vector<Api>> unused;
        const std::lock_guard guard(lock);
        keep = std::max(keep, engines);
        for (auto pool = idle.begin(); pool != idle.end();)
            if (pool->first != languages) {
                unused.insert(idle.extract(pool++));
            } else {
                ++pool;
            }
    }

    void giveBack(Api api, const std::string& language)
    {
        api->Clear();
        const std::lock_guard guard(lock);
        std::vector<Api>& pool = idle[language];
        if (pool.size() < keep)
            pool.push_back(std::move(api));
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

        // A large area is read in bands at once, one engine each; a small one in one go.
        const int workers = bandWorkers(prepared.image);
        // One band a worker: smaller bands, each taken when the last is done, measured slower
        // (every band pays the page layout's fixed costs again).
        const std::vector<Band> parts = ScreenTextPreparation::bands(prepared.image, workers);
        shared_->prepareFor(languages_, std::size_t(workers));
        std::vector<BandResult> done(parts.size());
        eachAtOnce(parts.size(), workers, [&](std::size_t i) { done[i] = readBand(prepared, parts[i]); });

        if (cancelled_)
            return QStringLiteral("cancelled");
        for (const BandResult& r : done)
            if (r.error)
                return r.error;
        // Nothing partial is kept: the lines come out only once every band is read.
        std::vector<RawLine> lines;
        for (BandResult& r : done)
            std::move(r.lines.begin(), r.lines.end(), std::back_inserter(lines));
        keepLikelyWords(lines);
        return std::nullopt;
    }

    void cancel() override { cancelled_ = true; }

    std::vector<QuilmoCore::EngineObservation> results() const override { return results_; }

private:
    // A line as the engine read it: every word with its score, and whether the gap before
    // each word holds an underscore.
    struct RawLine {
        QuilmoCore::Rect box;
        QRect pixels; // in the band's image
        int baseline = 0;
        std::vector<ScreenTextWords::Word> words;
        std::vector<QRect> wordPixels;
        std::vector<bool> underscoreBefore;
        // Read on its own from ink the page layout left out.
        bool recovered = false;
        // Whether each word is one with the word before it, the space between them being none
        // (empty: every space stands).
        std::vector<bool> joinedBefore;
    };

    struct BandResult {
        std::optional<QString> error;
        std::vector<RawLine> lines;
    };

    // Runs work(0) … work(count - 1) on up to `workers` threads, each item taken when the
    // last one is done, and returns when all are.
    static void eachAtOnce(std::size_t count, int workers, const std::function<void(std::size_t)>& work)
    {
        std::atomic<std::size_t> next{0};
        auto run = [&] {
            for (std::size_t i = next++; i < count; i = next++)
                work(i);
        };
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < std::min<std::size_t>(std::size_t(workers), count); ++k)
            helpers.emplace_back(run);
        run();
        for (std::thread& t : helpers)
            t.join();
    }

    // Which words stay is decided over the whole page: a page with no text read with
    // confidence (icons, a photo) keeps much less than a page of text does.
    void keepLikelyWords(const std::vector<RawLine>& lines)
    {
        std::vector<std::vector<ScreenTextWords::Word>> page;
        for (const RawLine& line : lines)
            if (!line.recovered)
                page.push_back(line.words);
        const std::vector<std::vector<bool>> read =
            shared_->config.dropDoubtfulWords ? ScreenTextWords::keptOnPage(page) : ScreenTextWords::all(page);
        const bool pageHasText = std::any_of(read.begin(), read.end(), [](const std::vector<bool>& line) {
            return std::find(line.begin(), line.end(), true) != line.end();
        });
        // Ink read again on its own joins only a page of text, and only when read with confidence:
        // an icon beside a label must not become a letter.
        std::vector<std::vector<bool>> keep;
        std::size_t next = 0;
        for (const RawLine& line : lines)
            keep.push_back(line.recovered
                               ? std::vector<bool>{pageHasText && ScreenTextWords::isSureAlone(line.words[0])}
                               : read[next++]);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const RawLine& line = lines[l];
            QString text;
            float confidenceSum = 0;
            int kept = 0;
            bool previousKept = false;
            QString previous;
            for (std::size_t i = 0; i < line.words.size(); ++i) {
                if (!keep[l][i]) {
                    previousKept = false;
                    continue;
                }
                const QString& word = line.words[i].text;
                if (previousKept && line.underscoreBefore[i]) {
                    // The models may have read the underscore as well, on either side.
                    if (!text.endsWith(QLatin1Char('_')) && !word.startsWith(QLatin1Char('_')))
                        text += QLatin1Char('_');
                } else if (!text.isEmpty() &&
                           !(previousKept && ((i < line.joinedBefore.size() && line.joinedBefore[i]) ||
                                              ScreenTextWords::joinAsOneAddress(previous, word))))
                    text += QLatin1Char(' ');
                const bool joined = !text.isEmpty() && !text.endsWith(QLatin1Char(' '));
                text += word;
                // What an address join looks at is the whole token so far, not only its last word;
                // a token joined from words is mended as one ("0.0.0." and "O:*").
                const qsizetype tokenStart = text.lastIndexOf(QLatin1Char(' ')) + 1;
                previous = text.mid(tokenStart);
                if (joined) {
                    previous = ScreenTextWords::asWritten(previous);
                    text = text.left(tokenStart) + previous;
                }
                confidenceSum += line.words[i].confidence;
                ++kept;
                previousKept = true;
            }
            if (kept == 0)
                continue; // every word of the line was noise
            text = ScreenTextWords::openingBrackets(ScreenTextWords::joinAtSigns(text));
            QuilmoCore::EngineObservation o;
            o.box = line.box;
            o.top = QuilmoCore::EngineObservation::Candidate{
                text, std::clamp(confidenceSum / float(kept) / 100.0f, 0.0f, 1.0f)};
            results_.push_back(std::move(o));
        }
    }

    BandResult readBand(const PreparedImage& prepared, const Band& band)
    {
        BandResult out;
        if (cancelled_)
            return out;
        const QImage& whole = prepared.image;
        QImage part = whole;
        int top = 0;
        if (band.top > 0 || band.bottom < whole.height()) {
            // A band gets the margin of background the whole page has, so its edges read alike.
            const int margin = std::max(prepared.pad, 8);
            const int first = std::max(0, band.top - margin), last = std::min(whole.height(), band.bottom + margin);
            part = whole.copy(0, first, whole.width(), last - first);
            top = first;
        }
        std::string error;
        Api api = shared_->take(languages_, &error);
        if (!api) {
            out.error = QString::fromStdString(error);
            return out;
        }
        const int pageSegMode = prepared.hardEdged ? shared_->config.hardEdgedPageSegMode : shared_->config.pageSegMode;
        api->SetPageSegMode(static_cast<tesseract::PageSegMode>(pageSegMode));
        api->SetImage(part.constBits(), part.width(), part.height(), 1, int(part.bytesPerLine()));
        api->SetSourceResolution(int(kScreenDpi * prepared.scaleY));

        tesseract::ETEXT_DESC monitor;
        monitor.cancel = [](void* flag, int) { return static_cast<std::atomic<bool>*>(flag)->load(); };
        monitor.cancel_this = &cancelled_;
        const int status = api->Recognize(&monitor);
        if (!cancelled_) {
            if (status != 0)
                out.error = QStringLiteral("the recogniser failed on this image");
            else {
                std::vector<QRect> read;
                out.lines = readLines(*api, prepared, part, top, read);
                readLeftOut(*api, prepared, part, top, read, out.lines);
            }
        }
        // Whatever the engine holds after a cancel belongs to a request nobody waits for.
        shared_->giveBack(std::move(api), languages_);
        return out;
    }

    // Bands only pay for themselves on large areas; each engine holds tens of megabytes.
    static int bandWorkers(const QImage& prepared)
    {
        constexpr double kLeastPixelsPerBand = 0.5e6;
        const int byArea = int(double(prepared.width()) * prepared.height() / kLeastPixelsPerBand);
        return std::max(1, std::min({byArea, usableCores(), enginesMemoryAllows()}));
    }

    // Lines are rebuilt from their words, so the gap between two words can be looked at: the
    // recogniser's models often read an underscore joining two words (snake_case, URLs) as a
    // space, though its ink is plainly in the gap.
    // The page layout drops a lone short word (a digit alone in a table cell) as a speck:
    // ink no word covers is read again on its own, a word at a time.
    void readLeftOut(tesseract::TessBaseAPI& api, const PreparedImage& prepared, const QImage& part, int top,
                     const std::vector<QRect>& read, std::vector<RawLine>& lines)
    {
        constexpr int kMostLeftOut = 24;
        if (read.empty() || cancelled_)
            return;
        std::vector<int> heights;
        for (const QRect& r : read)
            heights.push_back(r.height());
        std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2), heights.end());
        const int lineHeight = heights[heights.size() / 2];
        const std::vector<QRect> left = ScreenTextPreparation::unreadInk(part, read, lineHeight, kMostLeftOut);
        if (left.empty())
            return;
        api.SetPageSegMode(tesseract::PSM_SINGLE_WORD);
        for (const QRect& box : left) {
            if (cancelled_)
                break;
            const QRect around =
                box.adjusted(-lineHeight / 3, -lineHeight / 3, lineHeight / 3, lineHeight / 3).intersected(part.rect());
            api.SetRectangle(around.left(), around.top(), around.width(), around.height());
            const std::unique_ptr<char[], TextDeleter> word(api.GetUTF8Text());
            const QString text = word ? ScreenTextWords::asWritten(QString::fromUtf8(word.get()).trimmed()) : QString();
            if (text.isEmpty() || text.contains(QLatin1Char(' ')))
                continue;
            RawLine line{prepared.toNormalised(box.translated(0, top)),
                         box,
                         box.bottom(),
                         {{text, float(api.MeanTextConf()), false, false}},
                         {box},
                         {false},
                         true,
                         {}};
            lines.push_back(std::move(line));
        }
        api.SetPageSegMode(static_cast<tesseract::PageSegMode>(shared_->config.pageSegMode));
    }

    static std::vector<RawLine> readLines(tesseract::TessBaseAPI& api, const PreparedImage& prepared,
                                          const QImage& part, int top, std::vector<QRect>& read)
    {
        std::vector<RawLine> lines;
        // Screen text here runs left to right: the plain iterator's steps are used, as the one
        // that puts right-to-left words in reading order walks the whole line at every step.
        const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (!it)
            return lines;
        it->PageIterator::Begin();
        if (it->Empty(tesseract::RIL_WORD))
            return lines;
        // A bitmap font's character cell, measured on the page when a word first needs it.
        double cell = 0;
        auto pageCell = [&] {
            if (cell == 0)
                cell = cellWidth(api);
            return cell;
        };
        bool more = true;
        while (more) {
            QuilmoCore::EngineObservation o;
            int left = 0, wordTop = 0, right = 0, bottom = 0;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &wordTop, &right, &bottom);
            const QRect line(left, wordTop, right - left, bottom - wordTop);
            int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
            const int baseline = it->Baseline(tesseract::RIL_TEXTLINE, &bx1, &by1, &bx2, &by2)
                                     ? (by1 + by2) / 2
                                     : line.bottom() - line.height() / 4;
            o.box = prepared.toNormalised(line.translated(0, top));

            std::vector<ScreenTextWords::Word> words;
            std::vector<QRect> boxes;
            for (;;) {
                const std::unique_ptr<char[], TextDeleter> word(
                    it->LTRResultIterator::GetUTF8Text(tesseract::RIL_WORD));
                it->BoundingBox(tesseract::RIL_WORD, &left, &wordTop, &right, &bottom);
                if (word && *word.get()) {
                    QString text = QString::fromUtf8(word.get());
                    const QRect box(QPoint(left, wordTop), QPoint(right - 1, bottom - 1));
                    if (prepared.hardEdged && std::any_of(text.begin(), text.end(), isCommaOrDash))
                        text = mendSymbols(*it, part, pageCell(), box);
                    if (prepared.hardEdged && text.size() > 1)
                        text = toldByShape(part, box, pageCell(), text);
                    if (prepared.hardEdged && text.size() > 1 && text[0] == QLatin1Char('-') && text[1].isLetter())
                        text = leadingHyphensMended(part, box, pageCell(), text);
                    if (text == QLatin1String("&"))
                        text = ampersands(box.size(), prepared.hardEdged ? cell : 0);
                    if (prepared.hardEdged)
                        text = ScreenTextWords::straightQuotes(text);
                    else if (const auto split = ScreenTextWords::sizeAndUnit(text))
                        text = spacedUnit(*it, part, line.height(), *split);
                    words.push_back(
                        {text, it->Confidence(tesseract::RIL_WORD), it->WordIsFromDictionary(), it->WordIsNumeric()});
                    boxes.push_back(box);
                    read.push_back(box);
                }
                const bool lastOfLine =
                    it->PageIterator::IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD);
                more = it->PageIterator::Next(tesseract::RIL_WORD);
                if (lastOfLine || !more)
                    break;
            }
            if (words.empty())
                continue;
            if (prepared.hardEdged) {
                ScreenTextWords::tildesReadAsQuotes(words);
                ScreenTextWords::zerosReadAsO(words);
            }
            // Written once as screens write them: judged as such, and joined as such.
            for (ScreenTextWords::Word& w : words)
                w.text = ScreenTextWords::asWritten(w.text);
            RawLine raw{o.box, line, baseline, std::move(words), std::move(boxes), {}, false, {}};
            if (prepared.hardEdged && raw.words.size() > 1)
                pageCell();
            if (prepared.hardEdged && cell > 0) {
                raw.underscoreBefore = WordGaps::cellUnderscores(part, raw.pixels, raw.baseline, raw.wordPixels, cell);
                raw.joinedBefore = WordGaps::falseSpaces(part, raw.pixels, raw.baseline, raw.wordPixels, cell);
            } else {
                raw.underscoreBefore = WordGaps::underscores(part, raw.pixels, raw.baseline, raw.wordPixels);
            }
            lines.push_back(std::move(raw));
        }
        return lines;
    }

    // A bitmap font's glyphs whose shape tells them better than the models do: every glyph when
    // the word's glyphs and characters pair one to one, else the last alone.
    static QString toldByShape(const QImage& grey, const QRect& wordBox, double cell, QString text)
    {
        const std::vector<BitmapGlyphs::GlyphShape> shapes = BitmapGlyphs::glyphShapes(grey, wordBox, cell);
        if (shapes.empty())
            return text;
        const bool paired = shapes.size() == std::size_t(text.size());
        for (qsizetype i = paired ? 0 : text.size() - 1; i < text.size(); ++i) {
            const BitmapGlyphs::GlyphShape shape = paired ? shapes[std::size_t(i)] : shapes.back();
            QChar& c = text[i];
            const bool last = i + 1 == text.size();
            // Two dots alike one over the other are a colon, whatever the models made of them.
            if (shape == BitmapGlyphs::GlyphShape::Colon)
                c = QLatin1Char(':');
            else if (shape == BitmapGlyphs::GlyphShape::Raised && (c == QLatin1Char('x') || c == QLatin1Char('%')))
                c = QLatin1Char('*');
            // "card0", "eth0": a device's number, its zero read as a small o.
            else if (shape == BitmapGlyphs::GlyphShape::Tall && last && i > 0 && text[i - 1].isLower() &&
                     QStringLiteral("oôóòõö").contains(c))
                c = QLatin1Char('0');
            // "(12.4s)": a digit drawn no taller than a small letter is the letter it looks like.
            else if (shape == BitmapGlyphs::GlyphShape::Small && paired && c == QLatin1Char('5'))
                c = QLatin1Char('s');
            else if (shape == BitmapGlyphs::GlyphShape::Small && paired && c == QLatin1Char('0'))
                c = QLatin1Char('o');
        }
        return text;
    }

    // An option read with one hyphen where the ink holds two ("-oneline"): as many as drawn.
    static QString leadingHyphensMended(const QImage& grey, const QRect& wordBox, double cell, const QString& text)
    {
        const int drawn = BitmapGlyphs::leadingHyphens(grey, wordBox, cell);
        return drawn == 2 ? QLatin1Char('-') + text : text;
    }

    // Code's "&&" the models read as one "&": an ampersand is about as wide as it is tall, or
    // a cell wide in a bitmap font, and two are twice that.
    static QString ampersands(QSize box, double cell)
    {
        const bool two = cell > 0 ? box.width() >= 1.5 * cell : box.width() * 20 >= box.height() * 27;
        return two ? QStringLiteral("&&") : QStringLiteral("&");
    }

    static bool isCommaOrDash(QChar c) { return c == QLatin1Char(',') || isDash(c); }
    static bool isDash(QChar c)
    {
        return c.unicode() >= 0x2013 && c.unicode() <= 0x2015; // en dash, em dash, horizontal bar
    }

    // A size and its unit read as one word ("4,7GB"): the space between them, which the models
    // drop in a narrow font, stands when the ink there has a gap as wide as a space.
    static QString spacedUnit(const tesseract::ResultIterator& word, const QImage& grey, int lineHeight,
                              const ScreenTextWords::SizeAndUnit& split)
    {
        tesseract::ResultIterator symbol(word);
        QRect number, unit;
        int index = 0;
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!symbol.BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
                return split.asRead;
            const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
            if (index == split.numberLength - 1)
                number = box;
            else if (index == split.numberLength)
                unit = box;
            ++index;
        } while (symbol.PageIterator::Next(tesseract::RIL_SYMBOL) &&
                 !symbol.PageIterator::IsAtBeginningOf(tesseract::RIL_WORD));
        if (!number.isValid() || !unit.isValid())
            return split.asRead;
        return WordGaps::spaceBetween(grey, number, unit, lineHeight) ? split.spaced : split.asRead;
    }

    // A bitmap terminal font is set in cells of one width. The median step from one symbol to
    // the next inside a word is about that width; 0 when the page has too few symbols to tell.
    static double cellWidth(tesseract::TessBaseAPI& api)
    {
        const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        std::vector<int> steps;
        if (!it)
            return 0;
        it->PageIterator::Begin();
        int previousLeft = -1;
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (it->PageIterator::IsAtBeginningOf(tesseract::RIL_WORD))
                previousLeft = -1;
            if (!it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
                continue;
            if (previousLeft >= 0 && left > previousLeft)
                steps.push_back(left - previousLeft);
            previousLeft = left;
        } while (it->PageIterator::Next(tesseract::RIL_SYMBOL));
        if (steps.size() < 8)
            return 0;
        std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2), steps.end());
        return steps[steps.size() / 2];
    }

    // The word's text, symbol by symbol, with two misreadings of bitmap terminal fonts mended.
    // - The full stop is a square dot that, scaled up, the models take for a comma
    //   ("notas,txt"). A comma has a tail (BitmapGlyphs::hasTail); such commas without one become stops.
    // - A bold or small font draws its hyphen across the whole cell, so a run of them is one
    //   unbroken line the models read as a dash ("-rw———" for "-rw-------"): as many hyphens
    //   as the cells it spans. Terminals show what was typed, and that is hyphens.
    // Anti-aliased text keeps both: there the engine tells them apart itself.
    static QString mendSymbols(const tesseract::ResultIterator& word, const QImage& grey, double cell,
                               const QRect& wordBox)
    {
        struct Piece {
            QString text;
            QRect box;
            QRect dash; // valid for a run of symbols read as dashes
        };
        std::vector<Piece> pieces;
        tesseract::ResultIterator symbol(word);
        do {
            const std::unique_ptr<char[], TextDeleter> glyph(
                symbol.LTRResultIterator::GetUTF8Text(tesseract::RIL_SYMBOL));
            QString s = glyph ? QString::fromUtf8(glyph.get()) : QString();
            int left = 0, top = 0, right = 0, bottom = 0;
            const bool boxed = symbol.BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom);
            const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
            // A hyphen read beside the dash is part of its stroke, and is counted with it.
            const bool joinsDash = s == QLatin1String("-") && !pieces.empty() && pieces.back().dash.isValid();
            if (boxed && cell > 0 && ((s.size() == 1 && isDash(s[0])) || joinsDash)) {
                if (!pieces.empty() && pieces.back().dash.isValid())
                    pieces.back().dash |= box;
                else if (!pieces.empty() && pieces.back().text == QLatin1String("-"))
                    pieces.back().dash = pieces.back().box | box;
                else
                    pieces.push_back({s, box, box});
                continue;
            }
            if (boxed && s == QLatin1String(",") && !BitmapGlyphs::hasTail(grey, box.adjusted(-2, -2, 2, 2)))
                s = QStringLiteral(".");
            pieces.push_back({s, box, {}});
        } while (symbol.PageIterator::Next(tesseract::RIL_SYMBOL) &&
                 !symbol.PageIterator::IsAtBeginningOf(tesseract::RIL_WORD));
        const auto dashes =
            std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.dash.isValid(); });
        QString text;
        for (const Piece& p : pieces) {
            if (!p.dash.isValid()) {
                text += p.text;
                continue;
            }
            const int grow = int(cell);
            const QRect area = dashes == 1 ? wordBox.united(p.dash) : p.dash.adjusted(-grow, 0, grow, 0);
            text += QString(BitmapGlyphs::hyphensIn(grey, area, p.dash, cell), QLatin1Char('-'));
        }
        return text;
    }

    std::shared_ptr<TesseractEngine::Shared> shared_;
    std::string languages_; // as the engine takes them: "por+eng"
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
    std::map<std::string, std::vector<Api>> idle;
    {
        const std::lock_guard guard(shared_->lock);
        idle.swap(shared_->idle);
    }
    if (idle.empty())
        return;
    idle.clear();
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
