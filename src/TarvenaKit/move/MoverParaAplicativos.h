#pragma once

namespace TarvenaKit::MoverParaAplicativos {
// Offers to move a running AppImage into ~/Applications. Not built yet: returns at once.
void oferecerSePreciso();
} // namespace TarvenaKit::MoverParaAplicativos
