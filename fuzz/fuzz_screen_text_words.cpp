// The words read off the screen are whatever a page or a program drew: the mends that write
// them as screens do must hold for any text, and give the same word when applied again (a word
// is mended when it is judged and again when the line is written).
#include "FuzzSupport.h"
#include "ocr/ScreenTextWords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString word = Platform::ScreenTextWords::asWritten(text);
    FUZZ_CHECK(Platform::ScreenTextWords::asWritten(word) == word);
    const QString line = Platform::ScreenTextWords::openingBrackets(text);
    FUZZ_CHECK(line.size() == text.size());
    if (!text.contains(QLatin1Char(']')))
        FUZZ_CHECK(line == text);
    FUZZ_CHECK(Platform::ScreenTextWords::openingBrackets(line) == line);
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space > 0)
        (void)Platform::ScreenTextWords::joinAsOneAddress(text.left(space), text.mid(space + 1));
    (void)Platform::ScreenTextWords::joinAtSigns(text);
    (void)Platform::ScreenTextWords::sizeAndUnit(text);
    return 0;
}
