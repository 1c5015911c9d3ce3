// The ReadTextFile bus method: whoever is on the session bus chooses the path. It is refused
// unless absolute, and then only ever read as a regular image file.
#include "FuzzSupport.h"
#include "ocr/ReadTextCommand.h"
#include "ocr/RecognitionEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Answers one line for any picture; the engine itself is not what is fuzzed here.
class OneLineEngine final : public QuilmoCore::RecognitionEngine {
    class Run final : public QuilmoCore::RecognitionRun {
    public:
        std::optional<QString> perform(const QImage& image) override
        {
            if (image.isNull())
                return QStringLiteral("no picture");
            return std::nullopt;
        }
        void cancel() override {}
        std::vector<QuilmoCore::EngineObservation> results() const override
        {
            return {{QuilmoCore::EngineObservation::Candidate{QStringLiteral("texto"), 0.9f}, {0.1, 0.4, 0.8, 0.2}}};
        }
    };

public:
    std::unique_ptr<QuilmoCore::RecognitionRun> makeRun(const QuilmoCore::OCROptions&) override
    {
        return std::make_unique<Run>();
    }
    std::optional<QStringList> supportedLanguages() override { return QStringList{QStringLiteral("pt-BR")}; }
};

QTemporaryDir* workDir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The running copy answers the bus with its GUI application up.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    workDir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto engine = std::make_shared<OneLineEngine>();
    Fuzz::Input in(data, size);
    QString path;
    if (in.byte() % 2 == 0) {
        // Any path at all, as the caller sends it.
        path = QString::fromUtf8(in.rest());
    } else {
        // A file the caller made, under a name of its choosing.
        QString name = QString::fromUtf8(in.bytes(64)).remove(QLatin1Char('/')).remove(QChar());
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            name = QStringLiteral("input");
        path = workDir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(in.rest());
        file.close();
    }
    // The bus method's own check, then the reader the running copy calls.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return 0;
    const Quilmo::ReadTextCommand::Answer answer = Quilmo::ReadTextCommand::read(path, engine);
    FUZZ_CHECK(answer.status >= 0 && answer.status <= 2);
    FUZZ_CHECK((answer.status == 0) == !answer.output.isEmpty());
    FUZZ_CHECK(answer.status == 0 || !answer.message.isEmpty());
    return 0;
}
