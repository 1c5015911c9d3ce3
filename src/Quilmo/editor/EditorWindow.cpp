#include "editor/EditorWindow.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace Quilmo {

EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool EditorWindow::editingText() const
{
    QWidget* focus = focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
           qobject_cast<QAbstractSpinBox*>(focus);
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // A text entry handles its own Ctrl+A, C, X, V, Z and Ctrl+Shift+Z; the window's shortcuts
    // only act when no text is being edited.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && !editingText() && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        const QChar letter(u'a' + (event->key() - Qt::Key_A));
        const auto found = shortcuts.find(letter);
        if (found != shortcuts.end() && found->second) {
            const auto command = found->second; // the command may close and rebuild the map's owner
            command();
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void EditorWindow::setEdited(bool edited)
{
    // The attribute alone: the title-placeholder route would change windowTitle() itself.
    setAttribute(Qt::WA_WindowModified, edited);
    showEditedMark();
}

void EditorWindow::showEditedMark()
{
    if (QWindow* native = windowHandle())
        native->setTitle(isWindowModified() ? windowTitle() + QStringLiteral(" *") : windowTitle());
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    showEditedMark();
}

void EditorWindow::closeWithoutAsking()
{
    skipQuestion_ = true;
    close();
    skipQuestion_ = false;
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (!skipQuestion_ && shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    if (willClose) {
        auto callback = std::move(willClose);
        willClose = nullptr;
        callback();
    }
}

} // namespace Quilmo
