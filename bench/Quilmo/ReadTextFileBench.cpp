#include "ocr/ReadTextCommand.h"
#include "ocr/TesseractEngine.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// What the running copy does for each `--read-text FILE` it answers: decode the file and read it
// with the engine it keeps loaded.
void BM_ReadTextFileWarm(benchmark::State& state)
{
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(QColor(0x1d, 0x1d, 0x1f));
        const QStringList lines = {QStringLiteral("Relatório de ação concluído às 14h"),
                                   QStringLiteral("user_name@example.com.br"),
                                   QStringLiteral("The quick brown fox jumps over the lazy dog"),
                                   QStringLiteral("Configurações salvas em /home/ana/notas.txt")};
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(20, 40 + 40 * i), lines[i]);
    }
    const QString path = QDir::temp().filePath(QStringLiteral("lumzo-bench-read-text.png"));
    image.save(path);
    const auto engine = std::make_shared<Platform::TesseractEngine>();
    Quilmo::ReadTextCommand::read(path, engine); // loads the models once, as the running copy has
    for (auto _ : state) {
        const auto answer = Quilmo::ReadTextCommand::read(path, engine);
        if (answer.status != 0)
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(answer);
    }
    QFile::remove(path);
}
BENCHMARK(BM_ReadTextFileWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
