#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace Quilmo {

// What a pin asks of the desktop, replaceable in tests.
struct PinServices {
    std::function<void(const QByteArray& png)> copyPng; // ImageClipboard::copy when empty
    std::function<void()> beep;                         // the system beep when empty
    // Asks where to save, as a free-standing dialog; answers once, later, with a path or nothing.
    std::function<void(const QString& suggestedName, std::function<void(std::optional<QString>)> done)> chooseSavePath;
    // A save whose pin has closed meanwhile failed: said in an alert, as no pin is left to flash on.
    std::function<void(const QString& path)> saveFailed;
};

// What focus return asks of the desktop: window ids of the X display, 0 for none.
struct FocusServices {
    std::function<std::uint32_t()> activeWindow;
    std::function<bool(std::uint32_t)> isOwnWindow;
    std::function<bool(std::uint32_t)> windowExists;
    std::function<void(std::uint32_t)> activate;
    std::function<void()> keepKeyboard; // a running area selection takes the keyboard back
    bool watchActivations = true;       // follow the desktop's _NET_ACTIVE_WINDOW
};

// Fills the empty members with the real desktop services.
PinServices withDefaults(PinServices services);
FocusServices withDefaults(FocusServices services);

} // namespace Quilmo
