// The text of a code read off the screen decides whether "Abrir link" is offered: whoever made
// the code controls it.
#include "FuzzSupport.h"
#include "codes/CodeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto url = QuilmoCore::CodeReader::link(text);
    if (!url)
        return 0;
    // Only web addresses with a host reach the opener, as one printable argument that is no option.
    const QString scheme = url->scheme().toLower();
    FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    FUZZ_CHECK(!url->host().isEmpty());
    FUZZ_CHECK(url->isValid());
    const QByteArray encoded = url->toEncoded();
    FUZZ_CHECK(!encoded.startsWith('-'));
    for (const char c : encoded)
        FUZZ_CHECK(c > ' ' && c < 127);
    return 0;
}
