#include "menu/StatusMenu.h"

#include "app/AppDelegate.h"
#include "capture/Permission.h"
#include "clipboard/ClipboardImage.h"
#include "common/Texts.h"
#include "login/AbrirAoEntrar.h"
#include "pins/PinnedImages.h"
#include "plate/PlacaDeMenu.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

namespace Quilmo::StatusMenu {

using QuilmoCore::tx;
using QuilmoCore::txInt;

namespace {
// Rows that run a command carry this property; only they are validated.
constexpr const char* kCommandProperty = "lumzoCommand";

// Runs a command once the menu is out of the way: a click has closed it already, a key
// equivalent pressed while it is open closes it here.
void connectCommand(QAction* item, QMenu& menu, AppDelegate& c, std::function<void(AppDelegate&)> run)
{
    item->setProperty(kCommandProperty, true);
    QPointer<AppDelegate> weak(&c);
    QPointer<QMenu> weakMenu(&menu);
    QObject::connect(item, &QAction::triggered, &c, [weak, weakMenu, run = std::move(run)] {
        if (weakMenu && weakMenu->isVisible())
            weakMenu->close();
        QTimer::singleShot(0, weak.data(), [weak, run] {
            if (weak)
                run(*weak);
        });
    });
}

QAction* command(QMenu& addTo, QMenu& top, const QString& title, const char* name, AppDelegate& c,
                 void (AppDelegate::*action)(), const QKeySequence& keys = {})
{
    QAction* item = addTo.addAction(title);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(keys);
    item->setShortcutVisibleInContextMenu(true);
    connectCommand(item, top, c, [action](AppDelegate& d) { (d.*action)(); });
    return item;
}

QKeySequence controlShift(int digit)
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_0 + digit));
}

// A row of a feature that is not in this build yet: shown, so the menu keeps its shape, and
// disabled rather than pretending to work.
QAction* notYetBuilt(QMenu& menu, const QString& title)
{
    QAction* item = menu.addAction(title);
    item->setEnabled(false);
    return item;
}

QWidgetAction* header(QMenu& menu)
{
    const bool p = Permission::granted();
    QWidgetAction* plate =
        TarvenaKit::PlacaDeMenu::topo(QStringLiteral("Lumzo"), p, linha(p), std::nullopt, std::nullopt, {}, &menu);
    plate->setObjectName(QStringLiteral("placa"));
    return plate;
}

QIcon warningIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("dialog-warning"));
    return themed.isNull() ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : themed;
}
} // namespace

QString linha(bool temPermissao)
{
    return temPermissao ? tx("Pronto para capturar") : tx("Falta liberar a Gravação de Tela");
}

QString textoAbrirAoEntrar()
{
    return TarvenaKit::AbrirAoEntrar::precisaAprovar() ? tx("Aprovar em Ajustes › Itens de Início…")
                                                     : tx("Abrir com o Mac");
}

bool validateMenuItem(const QAction& item)
{
    if (item.objectName() == QLatin1String(kPinClipboard))
        return Platform::ClipboardImage::available();
    return true;
}

std::unique_ptr<QMenu> build(AppDelegate& c)
{
    auto menu = std::make_unique<QMenu>();
    QMenu& m = *menu;
    m.setTitle(QStringLiteral("Lumzo"));
    m.setObjectName(QStringLiteral("statusMenu"));
    // Let the rows that follow the first one stay off the plates.
    m.setSeparatorsCollapsible(false);

    c.placaItem = header(m);
    m.addAction(c.placaItem);
    m.addSeparator();

    QAction* fix =
        command(m, m, tx("Falta liberar a Gravação de Tela…"), "fixPermission", c, &AppDelegate::fixPermission);
    fix->setIcon(warningIcon());
    fix->setIconVisibleInMenu(true);
    c.permissionItems = {fix, m.addSeparator()};

    command(m, m, tx("Capturar tela"), "captureScreen", c, &AppDelegate::captureScreen, controlShift(1));
    command(m, m, tx("Capturar área"), "captureArea", c, &AppDelegate::captureArea, controlShift(2));
    command(m, m, tx("Capturar janela"), "captureWindow", c, &AppDelegate::captureWindow, controlShift(3));

    QMenu* delayed = m.addMenu(tx("Capturar com atraso"));
    delayed->setObjectName(QStringLiteral("captureDelayed"));
    for (const int tag : {3, 5, 10, -3, -5, -10}) {
        if (tag == -3)
            delayed->addSeparator();
        QAction* item = delayed->addAction(tag > 0 ? txInt("Tela em %lld s", tag) : txInt("Área em %lld s", -tag));
        item->setData(tag);
        connectCommand(item, m, c, [tag](AppDelegate& d) { d.captureDelayed(tag); });
    }

    command(m, m, tx("Gravar tela…"), "recordScreen", c, &AppDelegate::recordScreen, controlShift(4));
    command(m, m, tx("Gravar áudio…"), "recordAudio", c, &AppDelegate::recordAudio, controlShift(5));
    command(m, m, tx("Extrair texto"), "extractText", c, &AppDelegate::extractText, controlShift(6));
    command(m, m, tx("Ler QR code"), "readQRCode", c, &AppDelegate::readQRCode);
    m.addSeparator();

    command(m, m, tx("Abrir imagem…"), "openImage", c, &AppDelegate::openImage);
    command(m, m, tx("Fixar o que está copiado"), kPinClipboard, c, &AppDelegate::pinClipboard);
    c.closePinsItem = command(m, m, tx("Fechar imagens fixadas"), "closePinned", c, &AppDelegate::closePinned);
    c.closePinsItem->setVisible(false);
    m.addSeparator();

    c.abrirAoEntrarItem = command(m, m, textoAbrirAoEntrar(), "alternarAbrirAoEntrar", c, &AppDelegate::alternarAbrirAoEntrar);
    c.abrirAoEntrarItem->setCheckable(true);
    // Open at login, the language choice, problem reports and update checks come with their
    // own parts of the kit; until then their rows stay disabled.
    c.abrirAoEntrarItem->setProperty(kCommandProperty, false);
    c.abrirAoEntrarItem->setEnabled(false);
    QMenu* language = m.addMenu(tx("Idioma"));
    language->setObjectName(QStringLiteral("idioma"));
    language->menuAction()->setEnabled(false);
    notYetBuilt(m, tx("Relatar um problema…"));
    m.addSeparator();
    notYetBuilt(m, tx("Procurar atualizações…"));

    QPointer<AppDelegate> weak(&c);
    QWidgetAction* footer = TarvenaKit::PlacaDeMenu::rodape(
        QStringLiteral("TARVENA · TR-01"), {tx("Sobre"), tx("Sobre o Lumzo")}, {tx("Sair"), tx("Sair do Lumzo")},
        {}, // the welcome card is not in this build yet
        [weak] {
            if (weak)
                weak->quit();
        },
        &m);
    footer->setObjectName(QStringLiteral("rodape"));
    m.addAction(footer);

    // The visible way out is the footer's link; Ctrl+Q stays on a hidden row.
    QAction* quitItem =
        command(m, m, tx("Sair do Lumzo"), kQuit, c, &AppDelegate::quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitItem->setVisible(false);

    // A row's own shortcut shows its key but does not answer it: in a menu that no menu bar
    // holds it is never in context, and a hidden row's not at all. The open menu holds the
    // keyboard, so the menu itself answers each row's key.
    for (QAction* item : m.actions()) {
        if (item->shortcut().isEmpty())
            continue;
        auto* key = new QShortcut(item->shortcut(), &m);
        key->setContext(Qt::WindowShortcut);
        QObject::connect(key, &QShortcut::activated, item, &QAction::trigger);
    }
    return menu;
}

void willOpen(AppDelegate& c, QMenu& menu)
{
    // 1: the header is made anew, so its line and dot show the permission as it is now.
    const QList<QAction*> actions = menu.actions();
    if (c.placaItem) {
        const qsizetype i = actions.indexOf(c.placaItem);
        if (i >= 0) {
            QWidgetAction* fresh = header(menu);
            menu.insertAction(c.placaItem, fresh);
            menu.removeAction(c.placaItem);
            c.placaItem->deleteLater();
            c.placaItem = fresh;
        }
    }
    // 2: the permission rows show only while the permission is missing.
    const bool granted = Permission::granted();
    for (QAction* item : c.permissionItems)
        item->setVisible(!granted);
    // 3: the close-pins row only while something is pinned.
    if (c.closePinsItem)
        c.closePinsItem->setVisible(!c.pins()->panels().isEmpty());
    // 4: the open-at-login row's title and check mark.
    if (c.abrirAoEntrarItem) {
        c.abrirAoEntrarItem->setText(textoAbrirAoEntrar());
        c.abrirAoEntrarItem->setChecked(TarvenaKit::AbrirAoEntrar::ligado());
    }
    // The rows' enabled state, as the platform's menu validation would set it.
    for (QAction* item : menu.actions())
        if (item->property(kCommandProperty).toBool())
            item->setEnabled(validateMenuItem(*item));
}

} // namespace Quilmo::StatusMenu
