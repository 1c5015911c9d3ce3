#include "menu/StatusMenu.h"

#include "app/AppDelegate.h"
#include "clipboard/ClipboardImage.h"
#include "common/Texts.h"
#include "pins/PinnedImages.h"

#include <QPointer>

namespace Quilmo::StatusMenu {

using QuilmoCore::tx;
using QuilmoCore::txInt;

namespace {
QAction* command(QMenu& menu, const char* title, AppDelegate& c, void (AppDelegate::*action)(), QKeySequence keys = {})
{
    QAction* item = menu.addAction(tx(title));
    item->setShortcut(keys);
    item->setShortcutVisibleInContextMenu(true);
    QPointer<AppDelegate> weak(&c);
    QObject::connect(item, &QAction::triggered, &c, [weak, action] {
        if (weak)
            (weak.data()->*action)();
    });
    return item;
}
} // namespace

std::unique_ptr<QMenu> build(AppDelegate& c)
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("Lumzo"));
    command(*menu, "Capturar tela", c, &AppDelegate::captureScreen, QKeySequence(QStringLiteral("Ctrl+Shift+1")));
    command(*menu, "Capturar área", c, &AppDelegate::captureArea, QKeySequence(QStringLiteral("Ctrl+Shift+2")));
    command(*menu, "Capturar janela", c, &AppDelegate::captureWindow, QKeySequence(QStringLiteral("Ctrl+Shift+3")));
    QMenu* delayed = menu->addMenu(tx("Capturar com atraso"));
    QPointer<AppDelegate> weak(&c);
    for (const int tag : {3, 5, 10, -3, -5, -10}) {
        if (tag == -3)
            delayed->addSeparator();
        QAction* item = delayed->addAction(tag > 0 ? txInt("Tela em %lld s", tag) : txInt("Área em %lld s", -tag));
        QObject::connect(item, &QAction::triggered, &c, [weak, tag] {
            if (weak)
                weak->captureDelayed(tag);
        });
        item->setData(tag);
    }
    command(*menu, "Gravar tela…", c, &AppDelegate::recordScreen, QKeySequence(QStringLiteral("Ctrl+Shift+4")));
    command(*menu, "Gravar áudio…", c, &AppDelegate::recordAudio, QKeySequence(QStringLiteral("Ctrl+Shift+5")));
    command(*menu, "Extrair texto", c, &AppDelegate::extractText, QKeySequence(QStringLiteral("Ctrl+Shift+6")));
    command(*menu, "Ler QR code", c, &AppDelegate::readQRCode);
    menu->addSeparator();
    command(*menu, "Abrir imagem…", c, &AppDelegate::openImage);
    QAction* pinItem = command(*menu, "Fixar o que está copiado", c, &AppDelegate::pinClipboard);
    pinItem->setObjectName(QStringLiteral("pinClipboard"));
    c.closePinsItem = command(*menu, "Fechar imagens fixadas", c, &AppDelegate::closePinned);
    c.closePinsItem->setVisible(false);
    menu->addSeparator();
    QAction* quitItem = command(*menu, "Sair do Lumzo", c, &AppDelegate::quit, QKeySequence(QStringLiteral("Ctrl+Q")));
    quitItem->setObjectName(QStringLiteral("quit"));
    return menu;
}

void willOpen(AppDelegate& c, QMenu& menu)
{
    if (c.closePinsItem)
        c.closePinsItem->setVisible(!c.pins()->panels().isEmpty());
    if (QAction* pinItem = menu.findChild<QAction*>(QStringLiteral("pinClipboard")))
        pinItem->setEnabled(Platform::ClipboardImage::available());
}

} // namespace Quilmo::StatusMenu
