#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Quilmo::CommandLine {

// The flags that hand one command to the running copy, with the bus method each calls.
struct Flag {
    const char* flag;
    const char* method;
};
inline constexpr Flag kCommandFlags[] = {
    {"--capture-screen", "CaptureScreen"}, {"--capture-area", "CaptureArea"},
    {"--capture-window", "CaptureWindow"}, {"--record-screen", "RecordScreen"},
    {"--record-audio", "RecordAudio"},     {"--extract-text", "ExtractText"},
    {"--read-qr", "ReadQRCode"},           {"--pin-clipboard", "PinClipboard"},
    {"--open-image", "OpenImage"},         {"--quit", "Quit"},
};

// The bus method of the first command flag among the arguments, if any.
std::optional<QString> commandMethod(const QStringList& arguments);

bool wantsHelp(const QStringList& arguments);
QString helpText();

} // namespace Quilmo::CommandLine
