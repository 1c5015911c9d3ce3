#include "menu/StatusMenu.h"

#include "app/AppDelegate.h"
#include "capture/Permission.h"
#include "clipboard/ClipboardImage.h"
#include "common/Texts.h"
#include "hotkeys/AtalhoGlobal.h"
#include "language/Idioma.h"
#include "login/AbrirAoEntrar.h"
#include "pins/PinnedImages.h"
#include "plate/PlacaDeMenu.h"
#include "settings/Preferences.h"
#include "support/Suporte.h"
#include "updates/Atualizacoes.h"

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
// Rows of a system-wide key carry their title's key and their command-line flag, shown in the
// key's place where the desktop gives programs no keys of their own.
constexpr const char* kTitleProperty = "lumzoTitle";
constexpr const char* kFlagProperty = "lumzoFlag";
constexpr const char* kKeysProperty = "lumzoKeys";

// Runs a command once the menu is out of the way: a click has closed it already, a key
// equivalent pressed while it is open closes it here.
void connectCommand(QAction* item, QMenu& menu, AppDelegate& c, std::function<void()> run)
{
    item->setProperty(kCommandProperty, true);
    QPointer<QMenu> weakMenu(&menu);
    QObject::connect(item, &QAction::triggered, &c, [&c, weakMenu, run = std::move(run)] {
        if (weakMenu && weakMenu->isVisible())
            weakMenu->close();
        // The controller is the timer's context: a command pending when it goes is dropped.
        QTimer::singleShot(0, &c, [run] {
            if (run)
                run();
        });
    });
}

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QAction* commandRow(QMenu& m, AppDelegate& c, const Commands::Command& command, const HandlerFor& handlerFor)
{
    QAction* item = m.addAction(tx(command.menuTitle));
    item->setObjectName(text(command.name));
    // A system-wide key works from the menu too; a menu-only key is for the open menu alone.
    const QKeyCombination keys = Commands::hasKey(command.hotkey) ? command.hotkey : command.menuKey;
    if (Commands::hasKey(keys))
        item->setShortcut(QKeySequence(keys));
    item->setShortcutVisibleInContextMenu(true);
    if (Commands::hasKey(command.hotkey) && !command.flag.empty()) {
        item->setProperty(kTitleProperty, QByteArray(command.menuTitle));
        item->setProperty(kFlagProperty, text(command.flag));
        item->setProperty(kKeysProperty, QKeySequence(command.hotkey));
    }
    item->setCheckable(command.kind == Commands::RowKind::checkable);
    connectCommand(item, m, c, handlerFor(command));
    return item;
}

QMenu* delayedCaptures(QMenu& m, AppDelegate& c, const Commands::Command& command)
{
    QMenu* delayed = m.addMenu(tx(command.menuTitle));
    delayed->setObjectName(text(command.name));
    QPointer<AppDelegate> weak(&c);
    for (const int tag : {3, 5, 10, -3, -5, -10}) {
        if (tag == -3)
            delayed->addSeparator();
        QAction* item = delayed->addAction(tag > 0 ? txInt("Tela em %lld s", tag) : txInt("Área em %lld s", -tag));
        item->setData(tag);
        connectCommand(item, m, c, [weak, tag] {
            if (weak)
                weak->captureDelayed(tag);
        });
    }
    return delayed;
}

// The rows of one group, in table order.
QList<QAction*> addGroup(QMenu& m, AppDelegate& c, std::span<const Commands::Command> table, Commands::MenuGroup group,
                         const HandlerFor& handlerFor)
{
    QList<QAction*> rows;
    for (const Commands::Command& command : table) {
        if (command.group != group || !command.menuTitle)
            continue;
        if (command.kind == Commands::RowKind::delayedCaptures)
            rows << delayedCaptures(m, c, command)->menuAction();
        else
            rows << commandRow(m, c, command, handlerFor);
    }
    return rows;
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
    return build(c, Commands::table(), [&c](const Commands::Command& command) { return c.handlerFor(command); });
}

std::unique_ptr<QMenu> build(AppDelegate& c, std::span<const Commands::Command> table, const HandlerFor& handlerFor)
{
    using Commands::MenuGroup;
    auto menu = std::make_unique<QMenu>();
    QMenu& m = *menu;
    m.setTitle(QStringLiteral("Lumzo"));
    m.setObjectName(QStringLiteral("statusMenu"));
    // Let the rows that follow the first one stay off the plates.
    m.setSeparatorsCollapsible(false);

    c.placaItem = header(m);
    m.addAction(c.placaItem);
    m.addSeparator();

    c.permissionItems = addGroup(m, c, table, MenuGroup::permission, handlerFor);
    for (QAction* row : c.permissionItems)
        if (row->objectName() == QLatin1String(kFixPermission)) {
            row->setIcon(warningIcon());
            row->setIconVisibleInMenu(true);
        }
    c.permissionItems << m.addSeparator();

    addGroup(m, c, table, MenuGroup::capture, handlerFor);
    // Shown only where the desktop lets no program take keys (opening the menu decides).
    QAction* keysHint = m.addAction(tx("Associe estes comandos a teclas nas configurações do sistema"));
    keysHint->setObjectName(QLatin1String(kKeysHint));
    keysHint->setEnabled(false);
    keysHint->setVisible(false);
    m.addSeparator();

    for (QAction* row : addGroup(m, c, table, MenuGroup::images, handlerFor))
        if (row->objectName() == QLatin1String(kClosePinned)) {
            c.closePinsItem = row;
            row->setVisible(false);
        }
    m.addSeparator();

    for (QAction* row : addGroup(m, c, table, MenuGroup::login, handlerFor))
        if (row->objectName() == QLatin1String(kOpenAtLogin)) {
            c.abrirAoEntrarItem = row;
            row->setText(textoAbrirAoEntrar());
        }
    QPointer<AppDelegate> weak(&c);
    QMenu* language = TarvenaKit::IdiomaDe::itemDeMenu(
        tx("Idioma"), tx("Automático (segue o Mac)"), Platform::Preferences::standard(),
        [weak](TarvenaKit::Idioma idioma) {
            if (weak)
                weak->escolherIdioma(idioma);
        },
        &m);
    language->setObjectName(QStringLiteral("idioma"));
    m.addMenu(language);
    QAction* report = m.addAction(tx("Relatar um problema…"));
    report->setObjectName(QStringLiteral("relatarProblema"));
    QObject::connect(report, &QAction::triggered, &m, [weak] {
        if (weak && weak->suporte())
            weak->suporte()->relatar(std::nullopt);
    });
    // Without a feed address (an installed package is updated by the system) the row is absent.
    if (QAction* updates = c.updates() ? c.updates()->item(&m) : nullptr) {
        m.addSeparator();
        updates->setObjectName(QStringLiteral("procurarAtualizacoes"));
        m.addAction(updates);
    }

    QWidgetAction* footer = TarvenaKit::PlacaDeMenu::rodape(
        QStringLiteral("TARVENA · TR-01"), {tx("Sobre"), tx("Sobre o Lumzo")}, {tx("Sair"), tx("Sair do Lumzo")},
        [weak] {
            if (weak)
                weak->showWelcome();
        },
        [weak] {
            if (weak)
                weak->quit();
        },
        &m);
    footer->setObjectName(QStringLiteral("rodape"));
    m.addAction(footer);

    // The visible way out is the footer's link; Ctrl+Q stays on a hidden row.
    for (QAction* row : addGroup(m, c, table, MenuGroup::hidden, handlerFor))
        row->setVisible(false);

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
    // 5: where keys are not available, each key's row shows the command to bind in its place.
    const bool keys = TarvenaKit::AtalhoGlobal::disponiveis();
    for (QAction* item : menu.actions()) {
        const QByteArray title = item->property(kTitleProperty).toByteArray();
        if (title.isEmpty())
            continue;
        if (keys) {
            item->setText(tx(title.constData()));
            item->setShortcut(item->property(kKeysProperty).value<QKeySequence>());
        } else {
            item->setShortcut({});
            // A tab puts the rest in the column where a menu shows keys.
            item->setText(tx(title.constData()) + QStringLiteral("\tlumzo ") +
                          item->property(kFlagProperty).toString());
        }
    }
    for (QAction* item : menu.actions())
        if (item->objectName() == QLatin1String(kKeysHint))
            item->setVisible(!keys);
    // The rows' enabled state, as the platform's menu validation would set it.
    for (QAction* item : menu.actions())
        if (item->property(kCommandProperty).toBool())
            item->setEnabled(validateMenuItem(*item));
}

} // namespace Quilmo::StatusMenu
