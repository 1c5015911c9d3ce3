#include "instance/UmSoAberto.h"

namespace TarvenaKit::UmSoAberto {
void fecharCopiasAntigas() {}
} // namespace TarvenaKit::UmSoAberto
