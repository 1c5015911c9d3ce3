/*
 * Shows the progress and the result of a reading in a small window that stays on top. The owner
 * drives it through show(state), which sets the text, the status line and the copy button
 * together. showPreparing and setStatus change the status line alone. The user's actions go back
 * to the owner through onCopy and onClose, either of which may be unset.
 */
#include "ocr/OCRPanel.h"

#include "common/Texts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace Quilmo {

using QuilmoCore::tx;

namespace {

// Each line is translated by itself, so callers pass the source strings, marked with
// QT_TRANSLATE_NOOP for the extraction tool to find.
QString twoLines(const char* first, const char* second)
{
    return tx(first) + QLatin1Char('\n') + tx(second);
}

} // namespace

OCRPanel::OCRPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), status_(new QLabel(this)),
      textView_(new QPlainTextEdit(this)), closeButton_(new QPushButton(tx("Fechar"), this)),
      copyButton_(new QPushButton(tx("Copiar texto"), this))
{
    setWindowTitle(tx("Extrair texto"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(380, 240);
    resize(520, 340);

    QFont statusFont = status_->font();
    statusFont.setPixelSize(12);
    status_->setFont(statusFont);
    status_->setWordWrap(true);
    status_->setForegroundRole(QPalette::PlaceholderText);

    QFont textFont = textView_->font();
    textFont.setPixelSize(13);
    textView_->setFont(textFont);
    textView_->setUndoRedoEnabled(true);
    textView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textView_->document()->setDocumentMargin(6);
    textView_->setAccessibleName(tx("Texto extraído"));
    textView_->setFrameShape(QFrame::StyledPanel);

    closeButton_->setAutoDefault(false);
    copyButton_->setAutoDefault(false);
    copyButton_->setDefault(false);
    // Return alone edits the text; Ctrl+Return copies at once (a button shortcut would click
    // only after its animation).
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* copyKey = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        // The shortcut works whatever state the button is in, so the test is needed here to keep
        // it from copying while reading or after a failure.
        connect(copyKey, &QShortcut::activated, this, [this] {
            if (copyButton_->isEnabled())
                copyTapped();
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(copyButton_, &QPushButton::clicked, this, &OCRPanel::copyTapped);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    buttons->addWidget(copyButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(status_);
    layout->addWidget(textView_, 1);
    layout->addSpacing(2);
    layout->addLayout(buttons);

    // This is the overload that takes a state: it fills the widgets but does not make the window
    // visible.
    show(OCRPanelState::reading());
    // Centres the panel in the area that docks and bars leave free. In a 1920 × 1040 area at 0,0
    // the centre is 959,519; less the panel's own centre of 259,169, that places it at 700,350.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void OCRPanel::setText(const QString& text, bool editable)
{
    textView_->setPlainText(text); // also clears the undo history
    textView_->setReadOnly(!editable);
}

// Replaces the whole content, including any edits made to an earlier result. Only a result can be
// edited and copied; the other states empty the text view and lock it.
void OCRPanel::show(const OCRPanelState& state)
{
    state_ = state;
    switch (state.kind) {
    case OCRPanelState::Kind::reading:
        setText({}, false);
        status_->setText(tx("Extraindo texto…"));
        copyButton_->setEnabled(false);
        break;
    case OCRPanelState::Kind::result:
        setText(state.text, true);
        status_->setText(tx("Revise e copie o texto."));
        copyButton_->setEnabled(true);
        textView_->setFocus();
        break;
    case OCRPanelState::Kind::noText:
        setText({}, false);
        status_->setText(
            twoLines(QT_TRANSLATE_NOOP("Lumzo", "Não encontramos texto nesta área."),
                     QT_TRANSLATE_NOOP("Lumzo", "Selecione uma área mais próxima ou aumente o conteúdo na tela.")));
        copyButton_->setEnabled(false);
        break;
    case OCRPanelState::Kind::failed:
        setText({}, false);
        status_->setText(tx("Não foi possível extrair o texto. Tente novamente."));
        copyButton_->setEnabled(false);
        break;
    }
}

void OCRPanel::showPreparing()
{
    // The request comes from a timer, so the panel may already show something else, which must not
    // get this message.
    if (state_.kind != OCRPanelState::Kind::reading)
        return;
    status_->setText(
        twoLines(QT_TRANSLATE_NOOP("Lumzo", "Preparando o leitor de texto."),
                 QT_TRANSLATE_NOOP("Lumzo", "Na primeira vez depois de uma atualização, pode levar até 1 minuto.")));
}

void OCRPanel::setStatus(const QString& status)
{
    status_->setText(status);
}

QString OCRPanel::status() const
{
    return status_->text();
}

void OCRPanel::copyTapped()
{
    // Passes on the text as the user has edited it. state_.text still holds what was recognised.
    if (onCopy)
        onCopy(textView_->toPlainText());
}

// Escape, the close button and the window manager all end up here, so the owner hears of each of
// them. Accepting the event then hides the window, since WA_DeleteOnClose is off.
void OCRPanel::closeEvent(QCloseEvent* event)
{
    if (onClose)
        onClose();
    event->accept();
}

} // namespace Quilmo
