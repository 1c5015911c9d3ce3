/*
 * Shows decoded text in a small dialog and offers to copy it or, for a single code that holds a
 * link, to open it. show() resets text, link and buttons for a new answer; showFailed() builds on
 * that, while showCopied() changes only the status line. Copying leaves through onCopy, whose
 * owner reports back with showCopied(). openTicket_ ties a link's hand-off to the content it was
 * started for.
 */
#include "codes/QRPanel.h"

#include "codes/CodeReader.h"
#include "common/Texts.h"
#include "desktop/UrlOpener.h"
#include "log/Log.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace Quilmo {

using QuilmoCore::tx;
using QuilmoCore::txInt;

// An empty openUrl is replaced by the desktop's opener, so openTapped() can call openUrl_ without
// a check.
QRPanel::QRPanel(OpenUrl openUrl)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      openUrl_(openUrl ? std::move(openUrl) : [](const QUrl& url, Platform::UrlOpener::Opened done) {
          Platform::UrlOpener::open(url, std::move(done));
      })
{
    setWindowTitle(tx("Ler QR code"));
    setModal(false);
    resize(460, 230);
    setMinimumSize(360, 200);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    QFont statusFont = status_->font();
    statusFont.setPixelSize(12);
    status_->setFont(statusFont);
    status_->setForegroundRole(QPalette::PlaceholderText);

    textView_ = new QPlainTextEdit(this);
    textView_->setReadOnly(true);
    textView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    mono.setWeight(QFont::Normal);
    textView_->setFont(mono);
    textView_->document()->setDocumentMargin(6);
    textView_->setAccessibleName(tx("Texto do QR code"));
    // Read-only: Tab moves on to the buttons instead of being swallowed.
    textView_->setTabChangesFocus(true);

    closeButton_ = new QPushButton(tx("Fechar"), this);
    openButton_ = new QPushButton(tx("Abrir link"), this);
    copyButton_ = new QPushButton(tx("Copiar"), this);
    // Enter copies. The other two buttons give up autoDefault, since a dialog's button that has it
    // becomes the default one while it has the focus.
    copyButton_->setDefault(true);
    closeButton_->setAutoDefault(false);
    openButton_->setAutoDefault(false);
    // Hidden until show() finds a link.
    openButton_->hide();
    connect(closeButton_, &QPushButton::clicked, this, &QRPanel::closeTapped);
    connect(openButton_, &QPushButton::clicked, this, &QRPanel::openTapped);
    connect(copyButton_, &QPushButton::clicked, this, &QRPanel::copyTapped);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    buttons->addWidget(openButton_);
    buttons->addWidget(copyButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(0);
    layout->addWidget(status_);
    layout->addSpacing(10);
    layout->addWidget(textView_, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Centred in the part of the screen that docks and panels leave free. Without a screen the
    // position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect box(QPoint(), size());
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
}

void QRPanel::show(const QStringList& codes)
{
    // Makes the reply to an earlier hand-off stale, so it can neither close the panel over the new
    // content nor overwrite its status.
    ++openTicket_;
    // Needed here, because a stale reply returns before it would enable the button again.
    openButton_->setEnabled(true);
    // A blank line separates the codes, and the copy button sends this same joined text.
    textView_->setPlainText(codes.join(QStringLiteral("\n\n")));
    // With several codes there is no link, even if each of them holds one, as the panel has a
    // single open button.
    link_ = codes.size() == 1 ? QuilmoCore::CodeReader::link(codes.front()) : std::nullopt;
    openButton_->setVisible(link_.has_value());
    copyButton_->setEnabled(!codes.isEmpty());
    if (codes.isEmpty())
        status_->setText(tx("Não encontramos QR code nesta área.") + QLatin1Char('\n') +
                         tx("Selecione o código inteiro, com um pouco de margem."));
    else if (codes.size() == 1)
        status_->setText(link_ ? tx("Confira o endereço antes de abrir:") : tx("Conteúdo do QR code:"));
    else
        status_->setText(txInt("Encontramos %lld códigos:", codes.size()));
}

void QRPanel::showFailed()
{
    // Borrows the state for an empty result, with no text, no link and copying disabled, then
    // replaces the message that says no code was found. The order matters, since show() sets the
    // status itself.
    show(QStringList{});
    status_->setText(tx("Não foi possível ler esta área. Tente novamente."));
}

void QRPanel::showCopied(bool ok)
{
    status_->setText(ok ? tx("Copiado.") : tx("Não foi possível copiar. Tente novamente."));
}

void QRPanel::copyTapped()
{
    // Takes the whole text whatever is selected; does nothing while no owner has set onCopy.
    if (onCopy)
        onCopy(textView_->toPlainText());
}

void QRPanel::closeTapped()
{
    close();
}

void QRPanel::openTapped()
{
    if (!link_)
        return;
    // If this tap makes the ticket 2 and a new answer raises it to 3 before the desktop replies,
    // the reply still holds 2 and is dropped.
    const int ticket = ++openTicket_;
    openButton_->setEnabled(false); // one hand-off at a time
    // The reply may come after the panel has been destroyed.
    QPointer<QRPanel> self(this);
    openUrl_(*link_, [self, ticket](bool opened) {
        if (!self || ticket != self->openTicket_)
            return;
        self->openButton_->setEnabled(true);
        // Once the link is handed over the panel has done its work and closes; on failure it
        // stays, with the address at hand for copying.
        if (opened) {
            self->close();
            return;
        }
        qCWarning(Platform::Log::codes) << "the link could not be handed to the desktop";
        self->status_->setText(tx("Não foi possível abrir o link. Copie o endereço e abra no navegador."));
    });
}

void QRPanel::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+C with text selected copies only the selection; the copy button copies everything.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // The modifiers must match exactly, apart from the keypad flag removed above: Ctrl+Shift+C
    // goes on to the dialog.
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_C && textView_->hasFocus() &&
        textView_->textCursor().hasSelection()) {
        textView_->copy();
        event->accept();
        return;
    }
    // Takes the close button's path, so both ways of closing stay alike.
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        closeTapped();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Quilmo
