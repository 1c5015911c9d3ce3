#pragma once

#include <QKeyCombination>
#include <QtGlobal>
#include <span>
#include <string_view>

// The program's commands, each described once: the bus, the command-line flags, --help, the
// system-wide keys and the tray menu are all made from this table. It needs Qt Core only, so
// the short-lived command client can read it without loading the interface.
namespace Quilmo::Commands {

// Where a command's row sits in the tray menu; rows of one group follow table order.
enum class MenuGroup {
    none,       // no row
    permission, // shown only while the capture permission is missing
    capture,
    images,
    login,
    hidden, // answers its key while the menu is open, never shown
};

enum class RowKind {
    plain,
    checkable,
    delayedCaptures, // a submenu of captures after a few seconds
};

struct Command {
    std::string_view name;      // the handler's key and the menu row's object name
    std::string_view busMethod; // empty: not on the session bus
    std::string_view flag;      // empty: no command-line flag
    std::string_view help;      // the flag's line in --help
    const char* menuTitle;      // the row's text, a translation key looked up when the menu is built
    MenuGroup group = MenuGroup::none;
    RowKind kind = RowKind::plain;
    QKeyCombination hotkey{};  // system-wide, and shown beside the row
    QKeyCombination menuKey{}; // answered only while the menu is open
};

inline constexpr bool hasKey(QKeyCombination keys)
{
    return keys.key() != Qt::Key_unknown;
}

namespace detail {
constexpr QKeyCombination controlShift(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}

// Table order is menu order within a group and the order of --help.
inline constexpr Command kTable[] = {
    {"fixPermission",
     {},
     {},
     {},
     QT_TRANSLATE_NOOP("Lumzo", "Falta liberar a Gravação de Tela…"),
     MenuGroup::permission},
    {"captureScreen", "CaptureScreen", "--capture-screen", "capture the screen under the pointer",
     QT_TRANSLATE_NOOP("Lumzo", "Capturar tela"), MenuGroup::capture, RowKind::plain, controlShift(Qt::Key_1)},
    {"captureArea", "CaptureArea", "--capture-area", "select an area of the screen and capture it",
     QT_TRANSLATE_NOOP("Lumzo", "Capturar área"), MenuGroup::capture, RowKind::plain, controlShift(Qt::Key_2)},
    {"captureWindow", "CaptureWindow", "--capture-window", "pick a window and capture it",
     QT_TRANSLATE_NOOP("Lumzo", "Capturar janela"), MenuGroup::capture, RowKind::plain, controlShift(Qt::Key_3)},
    {"captureDelayed",
     {},
     {},
     {},
     QT_TRANSLATE_NOOP("Lumzo", "Capturar com atraso"),
     MenuGroup::capture,
     RowKind::delayedCaptures},
    {"recordScreen", "RecordScreen", "--record-screen", "open the screen recording panel, or stop the recording",
     QT_TRANSLATE_NOOP("Lumzo", "Gravar tela…"), MenuGroup::capture, RowKind::plain, controlShift(Qt::Key_4)},
    {"recordAudio", "RecordAudio", "--record-audio", "open the audio recording panel, or stop the recording",
     QT_TRANSLATE_NOOP("Lumzo", "Gravar áudio…"), MenuGroup::capture, RowKind::plain, controlShift(Qt::Key_5)},
    {"extractText", "ExtractText", "--extract-text", "select an area and read its text",
     QT_TRANSLATE_NOOP("Lumzo", "Extrair texto"), MenuGroup::capture, RowKind::plain, controlShift(Qt::Key_6)},
    {"readQRCode", "ReadQRCode", "--read-qr", "select an area and read its QR codes",
     QT_TRANSLATE_NOOP("Lumzo", "Ler QR code"), MenuGroup::capture},
    {"openImage", "OpenImage", "--open-image", "choose an image file to open in an editor",
     QT_TRANSLATE_NOOP("Lumzo", "Abrir imagem…"), MenuGroup::images},
    {"pinClipboard", "PinClipboard", "--pin-clipboard", "pin the copied image to the screen",
     QT_TRANSLATE_NOOP("Lumzo", "Fixar o que está copiado"), MenuGroup::images},
    {"closePinned", "ClosePinned", "--close-pinned", "close every pinned image",
     QT_TRANSLATE_NOOP("Lumzo", "Fechar imagens fixadas"), MenuGroup::images},
    {"alternarAbrirAoEntrar",
     {},
     {},
     {},
     QT_TRANSLATE_NOOP("Lumzo", "Abrir com o Mac"),
     MenuGroup::login,
     RowKind::checkable},
    {"quit",
     "Quit",
     "--quit",
     "quit the running Lumzo",
     QT_TRANSLATE_NOOP("Lumzo", "Sair do Lumzo"),
     MenuGroup::hidden,
     RowKind::plain,
     {},
     QKeyCombination(Qt::ControlModifier, Qt::Key_Q)},
};
} // namespace detail

inline constexpr std::span<const Command> table()
{
    return detail::kTable;
}

} // namespace Quilmo::Commands
