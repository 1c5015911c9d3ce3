#include "app/AppDelegate.h"
#include "app/CommandTable.h"

#include <QPointer>
#include <algorithm>

namespace Quilmo {

namespace {
// What each command of the table runs on the controller. Kept in the table's order, which the
// compiler checks, so a command cannot be added without its handler.
struct Binding {
    std::string_view name;
    void (AppDelegate::*run)();
};
// The delayed captures' rows carry their own mode and delay, so that entry runs nothing itself.
constexpr Binding kBindings[] = {
    {"fixPermission", &AppDelegate::fixPermission},
    {"captureScreen", &AppDelegate::captureScreen},
    {"captureArea", &AppDelegate::captureArea},
    {"captureWindow", &AppDelegate::captureWindow},
    {"captureDelayed", nullptr},
    {"recordScreen", &AppDelegate::recordScreen},
    {"recordAudio", &AppDelegate::recordAudio},
    {"extractText", &AppDelegate::extractText},
    {"readQRCode", &AppDelegate::readQRCode},
    {"openImage", &AppDelegate::openImage},
    {"pinClipboard", &AppDelegate::pinClipboard},
    {"closePinned", &AppDelegate::closePinned},
    {"alternarAbrirAoEntrar", &AppDelegate::alternarAbrirAoEntrar},
    {"quit", &AppDelegate::quit},
};

constexpr bool bindingsFollowTheTable()
{
    const auto table = Commands::table();
    if (table.size() != std::size(kBindings))
        return false;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name != kBindings[i].name)
            return false;
    return true;
}
static_assert(bindingsFollowTheTable(), "every command of the table needs its handler here, in the same order");
} // namespace

std::function<void()> AppDelegate::handlerFor(const Commands::Command& command)
{
    const auto it = std::find_if(std::begin(kBindings), std::end(kBindings),
                                 [&](const Binding& b) { return b.name == command.name; });
    if (it == std::end(kBindings) || !it->run)
        return {};
    QPointer<AppDelegate> weak(this);
    return [weak, run = it->run] {
        if (weak)
            (weak.data()->*run)();
    };
}

} // namespace Quilmo
