#pragma once

#include <functional>

class QWidget;

namespace TarvenaKit {
// Closes the menu that holds `vista`, then runs `acao` on the main loop once the menu is gone.
void fecharERodar(QWidget* vista, std::function<void()> acao);
} // namespace TarvenaKit
