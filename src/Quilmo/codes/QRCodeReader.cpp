/*
 * Carries a screen read through a chain of callbacks: permission, area selection, grab, decoding
 * on a worker thread, panel. The callbacks hold the reader weakly, as it may be destroyed while
 * one is pending, and from the grab onwards they also compare a request id.
 */
#include "codes/QRCodeReader.h"

#include "capture/Permission.h"
#include "codes/CodeReader.h"
#include "codes/QRPanel.h"
#include "common/Texts.h"
#include "desktop/UrlOpener.h"
#include "loader/Engines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtConcurrent>

namespace Quilmo {

using QuilmoCore::CodeReadOutcome;

namespace {
// Fills only the members left empty, so a caller can replace one and keep the others. `select` and
// `grab` get no default; without either, a read stops quietly once permission is given.
QRCodeReaderServices withDefaults(QRCodeReaderServices s)
{
    if (!s.ensurePermission)
        s.ensurePermission = [] { return Permission::ensure(); };
    if (!s.explainPermission)
        s.explainPermission = [] { Permission::explain(); };
    if (!s.detector)
        s.detector = Platform::Engines::codeDetector();
    if (!s.copyText)
        s.copyText = [](const QString& text) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (!clipboard)
                return false;
            // setText() reports nothing, so success is judged by reading the text back.
            clipboard->clear();
            clipboard->setText(text);
            return clipboard->text() == text;
        };
    if (!s.openUrl)
        s.openUrl = [](const QUrl& url, Platform::UrlOpener::Opened done) {
            Platform::UrlOpener::open(url, std::move(done));
        };
    return s;
}
} // namespace

QRCodeReader::QRCodeReader(QObject* parent) : QRCodeReader(QRCodeReaderServices{}, parent) {}

QRCodeReader::QRCodeReader(QRCodeReaderServices services, QObject* parent)
    : QObject(parent), services_(withDefaults(std::move(services)))
{}

QRCodeReader::~QRCodeReader() = default;

void QRCodeReader::readFromScreen()
{
    if (!services_.ensurePermission())
        return;
    QPointer<QRCodeReader> weak(this);
    // The capture controller's selector and grabber are handed in by the application.
    if (!services_.select || !services_.grab)
        return;
    services_.select(QuilmoCore::tx("Selecione o QR code."), [weak](std::optional<AreaSelection> selection) {
        if (weak && selection)
            weak->capture(*selection);
    });
}

void QRCodeReader::capture(const AreaSelection& selection)
{
    // Taken when the grab starts, not when the selection does: a selection that is abandoned
    // leaves the earlier read current, and its answer is still shown.
    const auto id = request_.next();
    QPointer<QRCodeReader> weak(this);
    services_.grab(selection.screen, selection.rect, [weak, id](ShotResult shot) {
        if (!weak || !weak->request_.isCurrent(id))
            return; // a newer read has started: its answer, not this one, is shown
        if (shot.denied) {
            weak->services_.explainPermission();
            return;
        }
        if (shot.error) {
            weak->present(CodeReadOutcome::failure());
            return;
        }
        // Neither image nor error, as after a cancelled grab: there is nothing to show.
        if (!shot.image)
            return;
        // The worker shares ownership of the detector, which therefore stays alive even if the
        // reader is destroyed during decoding.
        std::shared_ptr<const QuilmoCore::CodeDetector> detector = weak->services_.detector;
        // The reader is the continuation's context, so the continuation runs on the reader's
        // thread and not on the worker, where widgets must not be touched.
        QtConcurrent::run([image = *shot.image, detector] {
            return QuilmoCore::CodeReader::read(image, *detector);
        }).then(weak.data(), [weak, id](const CodeReadOutcome& outcome) {
            // Checked again, because a newer grab may have started while this image was being
            // decoded.
            if (weak && weak->request_.isCurrent(id))
                weak->present(outcome);
        });
    });
}

void QRCodeReader::present(const CodeReadOutcome& outcome)
{
    if (!panel_)
        panel_ = std::make_unique<QRPanel>(services_.openUrl);
    QPointer<QRPanel> weakPanel(panel_.get());
    auto copyText = services_.copyText;
    // Captures the copy function and the panel rather than the reader. The panel is checked after
    // the copy, in case it is gone by then.
    panel_->onCopy = [weakPanel, copyText](const QString& text) {
        const bool ok = copyText(text);
        if (weakPanel)
            weakPanel->showCopied(ok);
    };
    if (outcome.failed)
        panel_->showFailed();
    else
        panel_->show(outcome.codes);
    // Qualified, because QRPanel::show(codes) hides the dialog's own show().
    panel_->QDialog::show();
    panel_->raise();
    panel_->activateWindow();
}

} // namespace Quilmo
