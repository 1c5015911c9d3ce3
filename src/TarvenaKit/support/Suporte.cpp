#include "support/Suporte.h"

namespace TarvenaKit::Suporte {
void verificarQuedaAnterior(Platform::Preferences&) {}
} // namespace TarvenaKit::Suporte
