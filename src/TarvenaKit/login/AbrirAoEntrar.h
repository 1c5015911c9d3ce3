#pragma once

namespace TarvenaKit::AbrirAoEntrar {
// Open at login through XDG autostart. Not built yet: always off, nothing to approve.
bool ligado();
bool precisaAprovar();
void alternar();
void abrirAjustes();
} // namespace TarvenaKit::AbrirAoEntrar
