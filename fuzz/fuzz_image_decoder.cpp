// Image files and clipboard data, decoded as the program decodes them: any program or file
// controls these bytes.
#include "FuzzSupport.h"
#include "image/ImageDecoder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {
// The tray program decodes with a GUI application up (image plugins may need it).
QTemporaryDir* workDir = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    workDir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Fuzz::Input in(data, size);
    // The clipboard names the type it offers; a file is sniffed from its content.
    static const QByteArray formats[] = {{}, "png", "tiff", "jpeg", "gif", "bmp", "webp", "svg"};
    const QByteArray& format = formats[in.byte() % 8];
    const QByteArray bytes = in.rest();
    if (const auto image = Platform::ImageDecoder::decodeData(bytes, format)) {
        FUZZ_CHECK(!image->isNull());
        FUZZ_CHECK(image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied);
        FUZZ_CHECK(qint64(image->width()) * image->height() * 4 <=
                   qint64(Platform::ImageDecoder::kAllocationLimitMB) * 1024 * 1024);
    }
    if (format.isEmpty()) {
        const QString path = workDir->filePath(QStringLiteral("input"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) {
            file.close();
            (void)Platform::ImageDecoder::decodeFile(path);
        }
    }
    return 0;
}
