#pragma once

namespace Quilmo::Atualizacoes {
// Starts the release-feed checker. Not built yet: returns at once.
void ligar();
} // namespace Quilmo::Atualizacoes
