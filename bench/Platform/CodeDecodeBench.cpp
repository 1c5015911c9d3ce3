#include "codes/CodeReader.h"
#include "codes/ZXingCodeDetector.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <random>

namespace {
// A busy desktop: gradient, windows full of text, coloured boxes, and (optionally) one code.
QImage busyScreen(int width, int height, bool withCode)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0x2b, 0x3a, 0x55));
    gradient.setColorAt(1, QColor(0xd8, 0xde, 0xe9));
    p.fillRect(image.rect(), gradient);
    std::mt19937 rng(3);
    const double s = width / 1920.0;
    QFont font;
    font.setPixelSize(int(13 * s));
    p.setFont(font);
    for (int w = 0; w < 6; ++w) {
        const QRect win(int((40 + w * 300) * s), int((60 + (w % 3) * 300) * s), int(560 * s), int(420 * s));
        p.fillRect(win, QColor(245, 245, 245));
        p.fillRect(win.adjusted(0, 0, 0, -win.height() + int(28 * s)), QColor(60, 90, 140));
        p.setPen(QColor(40, 40, 40));
        for (int line = 0; line < 22; ++line)
            p.drawText(win.x() + int(10 * s), win.y() + int((50 + line * 17) * s),
                       QStringLiteral("Linha %1: lorem ipsum dolor sit amet 0123456789 %2").arg(line).arg(rng()));
    }
    for (int i = 0; i < 200; ++i)
        p.fillRect(int(rng() % width), int(rng() % height), int(10 + rng() % 60), int(10 + rng() % 60),
                   QColor::fromRgb(rng() & 0xffffff));
    if (withCode) {
        QImage code(QStringLiteral(LUMZO_TEST_DATA "/codes/qr-url.png"));
        code = code.scaled(code.size() * s, Qt::KeepAspectRatio, Qt::FastTransformation);
        p.fillRect(QRect(QPoint(int(1500 * s), int(700 * s)), code.size()).adjusted(-8, -8, 8, 8), Qt::white);
        p.drawImage(int(1500 * s), int(700 * s), code);
    }
    return image;
}

void BM_ReadCodes(benchmark::State& state)
{
    const QImage screen = busyScreen(int(state.range(0)), int(state.range(0)) * 9 / 16, state.range(1) != 0);
    const Platform::ZXingCodeDetector detector;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto outcome = QuilmoCore::CodeReader::read(screen, detector);
        found = std::size_t(outcome.codes.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["codes"] = double(found);
}
} // namespace

BENCHMARK(BM_ReadCodes)
    ->ArgNames({"width", "code"})
    ->Args({1920, 1})
    ->Args({1920, 0})
    ->Args({3840, 1})
    ->Args({3840, 0})
    ->Unit(benchmark::kMillisecond);
