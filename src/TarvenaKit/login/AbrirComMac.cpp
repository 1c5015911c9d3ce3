#include "login/AbrirComMac.h"

namespace TarvenaKit::AbrirComMac {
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
} // namespace TarvenaKit::AbrirComMac
