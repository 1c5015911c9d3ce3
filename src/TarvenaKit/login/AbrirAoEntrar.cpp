#include "login/AbrirAoEntrar.h"

namespace TarvenaKit::AbrirAoEntrar {
bool ligado()
{
    return false;
}
bool precisaAprovar()
{
    return false;
}
void alternar() {}
void abrirAjustes() {}
} // namespace TarvenaKit::AbrirAoEntrar
