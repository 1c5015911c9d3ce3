/*
 * Turns the rows of a command table into bus methods and system-wide keys. Both builders call
 * `handlerFor` once for each row they use, while building, and store the handler it returns.
 */
#include "app/CommandWiring.h"

#include "common/Texts.h"
#include "hotkeys/AtalhoGlobal.h"

namespace Quilmo::Commands {

Platform::CommandBus::Handlers busHandlers(std::span<const Command> table, const HandlerFor& handlerFor)
{
    Platform::CommandBus::Handlers handlers;
    for (const Command& command : table)
        if (!command.busMethod.empty())
            handlers.emplace(
                QString::fromUtf8(command.busMethod.data(), static_cast<qsizetype>(command.busMethod.size())),
                handlerFor(command));
    return handlers;
}

TarvenaKit::AtalhoGlobal::Rotulo hotkeyLabel(const Command& command)
{
    // A settings list is no menu: the dots that say a row opens a panel are left out.
    QString description = command.menuTitle ? QuilmoCore::tx(command.menuTitle) : QString();
    // Checked after translation, on the text really shown. U+2026 is one character, so chopping
    // one turns "Gravar tela…" into "Gravar tela".
    if (description.endsWith(QChar(0x2026)))
        description.chop(1);
    return {QString::fromUtf8(command.name.data(), static_cast<qsizetype>(command.name.size())), description};
}

std::vector<std::unique_ptr<TarvenaKit::AtalhoGlobal>> registerHotkeys(std::span<const Command> table,
                                                                       const HandlerFor& handlerFor)
{
    std::vector<std::unique_ptr<TarvenaKit::AtalhoGlobal>> keys;
    // A row without a hotkey holds Qt::Key_unknown and is passed over; `menuKey` is not looked at,
    // so Ctrl+Q is not registered here.
    for (const Command& command : table)
        if (hasKey(command.hotkey))
            keys.push_back(
                std::make_unique<TarvenaKit::AtalhoGlobal>(command.hotkey, hotkeyLabel(command), handlerFor(command)));
    return keys;
}

} // namespace Quilmo::Commands
