#pragma once

namespace Platform {
class Preferences;
}

namespace TarvenaKit::Suporte {
// Looks for a crash report of the previous run and offers to send it. Not built yet: returns at once.
void verificarQuedaAnterior(Platform::Preferences& defaults);
} // namespace TarvenaKit::Suporte
