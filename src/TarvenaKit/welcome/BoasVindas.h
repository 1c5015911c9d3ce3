#pragma once

namespace TarvenaKit::BoasVindasDoApp {
// Shows the welcome card. Not built yet: does nothing.
void mostrar();
} // namespace TarvenaKit::BoasVindasDoApp
