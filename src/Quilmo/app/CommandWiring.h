#pragma once

#include "app/CommandTable.h"
#include "bus/CommandBus.h"
#include "hotkeys/AtalhoGlobal.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quilmo::Commands {

using Handler = std::function<void()>;
using HandlerFor = std::function<Handler(const Command&)>;

// The bus methods of a table, each running its command's handler.
Platform::CommandBus::Handlers busHandlers(std::span<const Command> table, const HandlerFor& handlerFor);

// How a desktop that lists each program's shortcuts shows a command's key: the command's name as
// its identifier, its menu row's text as its description.
TarvenaKit::AtalhoGlobal::Rotulo hotkeyLabel(const Command& command);

// One system-wide key for each command of the table that has one, in table order; they stay
// registered as long as the returned objects live.
std::vector<std::unique_ptr<TarvenaKit::AtalhoGlobal>> registerHotkeys(std::span<const Command> table,
                                                                       const HandlerFor& handlerFor);

} // namespace Quilmo::Commands
