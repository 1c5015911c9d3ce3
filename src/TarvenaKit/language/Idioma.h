#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace Platform {
class Preferences;
}

namespace TarvenaKit {

// The interface language the user pinned, or the desktop's. Takes effect at the next start.
enum class Idioma { automatico, portugues, ingles };

namespace IdiomaDe {
inline constexpr const char* kChave = "AppleLanguages";

QString valorBruto(Idioma idioma);
std::optional<Idioma> deValorBruto(const QString& bruto);

// The stored language list; an INI file gives a one-entry list back as a plain string.
QStringList listaGravada(const Platform::Preferences& defaults);
Idioma atual(const Platform::Preferences& defaults);
void gravar(Idioma idioma, Platform::Preferences& defaults);

// The translation the program should load: the pinned choice, else what the desktop rule
// gives ("en" or "pt_BR").
QString linguaEmVigor(const Platform::Preferences& defaults, const QString& pelaAreaDeTrabalho);

// A submenu titled `titulo` with the three choices, the current one checked. Choosing calls
// `aoEscolher` on the main thread; the kit writes nothing itself.
QMenu* itemDeMenu(const QString& titulo, const QString& automatico, const Platform::Preferences& defaults,
                  std::function<void(Idioma)> aoEscolher, QWidget* parent);

// Starts the program again once this process has ended. True when the new start is arranged
// (the caller then quits); false after logging why not (the choice applies at the next start).
bool reabrirApp();
} // namespace IdiomaDe

} // namespace TarvenaKit
