// The stored recording and audio options: JSON that any program writing the settings file controls.
#include "FuzzSupport.h"
#include "recording/RecordingOptions.h"

#include <QVariant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto options = QuilmoCore::RecordingOptions::fromJson(json)) {
        // What was read writes back as the same options.
        FUZZ_CHECK(QuilmoCore::RecordingOptions::fromJson(options->toJson()) == *options);
        const auto checked = options->validated({1, 2}, {7}, {QStringLiteral("mic")});
        FUZZ_CHECK(QuilmoCore::isCountdownChoice(checked.countdown));
    }
    if (const auto audio = QuilmoCore::AudioOptions::fromJson(json)) {
        FUZZ_CHECK(QuilmoCore::AudioOptions::fromJson(audio->toJson()) == *audio);
        FUZZ_CHECK(QuilmoCore::isCountdownChoice(audio->validated({}).countdown));
    }
    // As the settings hand them over: a byte blob, or text.
    (void)QuilmoCore::RecordingOptions::fromStored(QVariant(json));
    (void)QuilmoCore::AudioOptions::fromStored(QVariant(QString::fromUtf8(json)));
    return 0;
}
