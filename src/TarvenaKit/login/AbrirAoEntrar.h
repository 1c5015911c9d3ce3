#pragma once

#include <QString>

// Open at login through an XDG autostart entry for the program itself.
namespace TarvenaKit::AbrirAoEntrar {

enum class Estado { desligado, ligado, naoEncontrado };

// The entry's place: $XDG_CONFIG_HOME/autostart/<app id>.desktop.
QString caminhoDaEntrada();
// On: the entry exists, is neither hidden nor disabled, and the program it starts exists.
// An entry whose program has gone is "not found".
Estado estado(const QString& caminho);
Estado estado();
bool ligado();
// No desktop asks for approval of an autostart entry.
bool precisaAprovar();
// Removes the entry when on; otherwise writes one that starts `programa` (the bundle).
// False after logging why it failed.
bool alternar(const QString& caminho, const QString& programa);
void alternar();
// Nothing to approve on Linux: there is no settings page to send the user to.
void abrirAjustes();

} // namespace TarvenaKit::AbrirAoEntrar
