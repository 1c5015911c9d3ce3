#include "welcome/BoasVindas.h"

namespace TarvenaKit::BoasVindasDoApp {
void mostrar() {}
} // namespace TarvenaKit::BoasVindasDoApp
