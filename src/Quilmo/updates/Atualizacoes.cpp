#include "updates/Atualizacoes.h"

namespace Quilmo::Atualizacoes {
void ligar() {}
} // namespace Quilmo::Atualizacoes
