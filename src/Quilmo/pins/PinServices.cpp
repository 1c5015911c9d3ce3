/*
 * Supplies the real desktop behaviour for hooks that were left empty; hooks already set stay as
 * they are. Both withDefaults overloads take their struct by value and return the completed copy,
 * so the caller's own struct changes only if the result is assigned back.
 */
#include "pins/PinServices.h"

#include "capture/AreaSelector.h"
#include "capture/WindowPicker.h"
#include "clipboard/ClipboardImage.h"
#include "common/Texts.h"
#include "desktop/Alerts.h"
#include "focus/ActiveWindow.h"
#include "focus/ActiveWindowWatch.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

namespace Quilmo {

namespace {
// Returns at once; the answer arrives through done from the event loop. The dialog has no parent
// and deletes itself once closed.
void chooseWithDialog(const QString& suggestedName, std::function<void(std::optional<QString>)> done)
{
    auto* dialog = new QFileDialog(nullptr, QuilmoCore::tx("Salvar…"),
                                   QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({QStringLiteral("image/png")});
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(suggestedName);
    // Above the pins, which float above everything else.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Shared, so that the handler, whose captures are const, can still set it; done then runs at
    // most once even if finished is emitted again.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done, answered](int result) {
        if (*answered)
            return;
        *answered = true;
        const QStringList files = dialog->selectedFiles();
        // Cancelling and accepting without a file both answer nullopt, so the caller hears back
        // either way.
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files.constFirst());
        else
            done(std::nullopt);
    });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}
} // namespace

PinServices withDefaults(PinServices s)
{
    if (!s.copyPng)
        s.copyPng = [](const QByteArray& png) { Platform::ImageClipboard::copy(png); };
    if (!s.beep)
        s.beep = [] { Platform::beep(); };
    if (!s.chooseSavePath)
        s.chooseSavePath = chooseWithDialog;
    // Must follow the beep default: the lambda copies s.beep as it is now, and calling an empty
    // std::function throws.
    if (!s.saveFailed)
        s.saveFailed = [beep = s.beep](const QString& path) {
            beep();
            // Posted: the alert runs its own loop, which must not nest inside the dialog's answer.
            QTimer::singleShot(0, [path] {
                Platform::AlertRequest alert;
                alert.message = QuilmoCore::tx("Não foi possível salvar a imagem fixada.");
                alert.informativeText = path;
                Platform::MessageBoxAlerts().run(alert);
            });
        };
    return s;
}

// Leaves every hook callable, so PinnedImages can use them without checking. watchActivations
// passes through unchanged.
FocusServices withDefaults(FocusServices s)
{
    if (!s.activeWindow)
        s.activeWindow = [] { return Platform::ActiveWindow::current(); };
    if (!s.isOwnWindow)
        s.isOwnWindow = [](std::uint32_t w) { return Platform::ActiveWindow::isOwnWindow(w); };
    if (!s.windowExists)
        s.windowExists = [](std::uint32_t w) { return Platform::ActiveWindowWatch::windowExists(w); };
    if (!s.activate)
        s.activate = [](std::uint32_t w) { Platform::ActiveWindow::activate(w); };
    if (!s.keepKeyboard)
        s.keepKeyboard = [] {}; // no selection to give the keyboard back to
    return s;
}

} // namespace Quilmo
