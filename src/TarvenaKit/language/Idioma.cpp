#include "language/Idioma.h"

#include "bundle/Bundle.h"
#include "log/Log.h"
#include "settings/Preferences.h"

#include <QActionGroup>
#include <QMenu>

namespace TarvenaKit::IdiomaDe {

QString valorBruto(Idioma idioma)
{
    switch (idioma) {
    case Idioma::automatico:
        return QStringLiteral("automatico");
    case Idioma::portugues:
        return QStringLiteral("portugues");
    case Idioma::ingles:
        return QStringLiteral("ingles");
    }
    return {};
}

std::optional<Idioma> deValorBruto(const QString& bruto)
{
    for (const Idioma i : {Idioma::automatico, Idioma::portugues, Idioma::ingles})
        if (valorBruto(i) == bruto)
            return i;
    return std::nullopt;
}

QStringList listaGravada(const Platform::Preferences& defaults)
{
    const QVariant v = defaults.value(QString::fromLatin1(kChave));
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty() ? QStringList{} : QStringList{v.toString()};
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList list;
        for (const QVariant& item : v.toList()) {
            if (item.typeId() != QMetaType::QString)
                return {};
            list << item.toString();
        }
        return list;
    }
    return {};
}

Idioma atual(const Platform::Preferences& defaults)
{
    const QStringList list = listaGravada(defaults);
    if (list.isEmpty())
        return Idioma::automatico;
    if (list.first().startsWith(QLatin1String("pt")))
        return Idioma::portugues;
    if (list.first().startsWith(QLatin1String("en")))
        return Idioma::ingles;
    return Idioma::automatico;
}

void gravar(Idioma idioma, Platform::Preferences& defaults)
{
    const QString key = QString::fromLatin1(kChave);
    switch (idioma) {
    case Idioma::automatico:
        defaults.remove(key);
        break;
    case Idioma::portugues:
        defaults.setValue(key, QStringList{QStringLiteral("pt-BR")});
        break;
    case Idioma::ingles:
        defaults.setValue(key, QStringList{QStringLiteral("en")});
        break;
    }
}

QString linguaEmVigor(const Platform::Preferences& defaults, const QString& pelaAreaDeTrabalho)
{
    switch (atual(defaults)) {
    case Idioma::portugues:
        return QStringLiteral("pt_BR");
    case Idioma::ingles:
        return QStringLiteral("en");
    case Idioma::automatico:
        break;
    }
    return pelaAreaDeTrabalho;
}

QMenu* itemDeMenu(const QString& titulo, const QString& automatico, const Platform::Preferences& defaults,
                  std::function<void(Idioma)> aoEscolher, QWidget* parent)
{
    auto* menu = new QMenu(titulo, parent);
    auto* grupo = new QActionGroup(menu);
    const Idioma corrente = atual(defaults);
    const std::pair<Idioma, QString> escolhas[] = {{Idioma::automatico, automatico},
                                                   {Idioma::portugues, QStringLiteral("Português")},
                                                   {Idioma::ingles, QStringLiteral("English")}};
    for (const auto& [idioma, texto] : escolhas) {
        QAction* item = menu->addAction(texto);
        item->setCheckable(true);
        item->setChecked(idioma == corrente);
        item->setData(valorBruto(idioma));
        grupo->addAction(item);
    }
    // The callback lives exactly as long as the submenu.
    QObject::connect(menu, &QMenu::triggered, menu, [aoEscolher = std::move(aoEscolher)](QAction* item) {
        if (const auto idioma = deValorBruto(item->data().toString()); idioma && aoEscolher)
            aoEscolher(*idioma);
    });
    return menu;
}

bool reabrirApp()
{
    const QString problema = Platform::Bundle::startAfterThisProcessEnds(Platform::Bundle::path());
    if (problema.isEmpty())
        return true;
    qCCritical(Platform::Log::tarvenakit, "reabrir para trocar o idioma: %s", qUtf8Printable(problema));
    return false;
}

} // namespace TarvenaKit::IdiomaDe
