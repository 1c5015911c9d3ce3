#include "move/MoverParaAplicativos.h"

namespace TarvenaKit::MoverParaAplicativos {
void oferecerSePreciso() {}
} // namespace TarvenaKit::MoverParaAplicativos
