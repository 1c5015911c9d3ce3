#pragma once

#include "welcome/BoasVindas.h"

namespace Quilmo::BoasVindasDoApp {
// The card's content for this application.
TarvenaKit::BoasVindas::Conteudo conteudo();
QWidget* mostrar(TarvenaKit::BoasVindas& card);
} // namespace Quilmo::BoasVindasDoApp
