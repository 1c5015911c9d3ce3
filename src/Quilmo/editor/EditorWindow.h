#pragma once

#include <QChar>
#include <QMainWindow>
#include <functional>
#include <map>

namespace Quilmo {

// The editor's window: Ctrl+letter shortcuts that stand aside while a text entry is being
// edited, and a close that asks its controller first.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);

    // Lower-case letter to command; filled once by the controller.
    std::map<QChar, std::function<void()>> shortcuts;
    // Asked before the window closes; false keeps it open.
    std::function<bool()> shouldClose;
    // Called once, after the window has agreed to close.
    std::function<void()> willClose;

    // Closes without asking (after a pin, or "Não salvar").
    void closeWithoutAsking();
    // True while a text input of this window has the keyboard.
    bool editingText() const;
    // The edited mark: unsaved marks show as " *" after the title on screen, while
    // windowTitle() keeps the plain title.
    void setEdited(bool edited);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showEditedMark();
    bool skipQuestion_ = false;
};

} // namespace Quilmo
