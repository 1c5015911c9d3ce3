#pragma once

namespace TarvenaKit::UmSoAberto {
// Quits the older running copies of the application. Not built yet: returns at once.
void fecharCopiasAntigas();
} // namespace TarvenaKit::UmSoAberto
