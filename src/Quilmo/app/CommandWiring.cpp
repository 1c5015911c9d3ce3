#include "app/CommandWiring.h"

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

std::vector<std::unique_ptr<TarvenaKit::AtalhoGlobal>> registerHotkeys(std::span<const Command> table,
                                                                       const HandlerFor& handlerFor)
{
    std::vector<std::unique_ptr<TarvenaKit::AtalhoGlobal>> keys;
    for (const Command& command : table)
        if (hasKey(command.hotkey))
            keys.push_back(std::make_unique<TarvenaKit::AtalhoGlobal>(command.hotkey, handlerFor(command)));
    return keys;
}

} // namespace Quilmo::Commands
