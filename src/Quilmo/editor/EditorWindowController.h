#pragma once

#include "document/Document.h"
#include "document/Tool.h"
#include "document/UnsavedChanges.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
#include "editor/EditorWindow.h"
#include <QMessageBox>
class QToolBar;

namespace Quilmo {

class CanvasView;
class ColorSwatches;

class OCRController;
class PinnedImages;

// One editor window over one capture: the canvas, the toolbar with the tools, the colours and
// the commands, the status bar, the shortcuts and the question before closing unsaved marks.
class EditorWindowController : public QObject {
    Q_OBJECT
public:
    // How long a status message shows before it clears itself.
    static constexpr int kFlashMilliseconds = 1600;

    EditorWindowController(QImage image, OCRController* ocr, PinnedImages* pins, QObject* parent = nullptr);
    ~EditorWindowController() override;

    QWidget* window() const;
    EditorWindow* editorWindow() const { return window_; }
    // Brings the window to the front as the key window.
    void showAndActivate();

    // Commits an open text field as Enter would; nothing when none is open.
    void commitOpenText();
    bool hasUnsaved() const;
    const QuilmoCore::Document& document() const;

    // Called once, when the window has closed.
    std::function<void()> onClose;

    static QString titleFor(const QImage& image);

    // Commands.
    void copyImage();
    void saveImage() { writeImage(nullptr); }
    // Flattens now, asks where, writes; `then` runs after a successful write only.
    void writeImage(std::function<void()> then);
    // The end of a save, once the place is known.
    bool saveTo(const QString& path, const QByteArray& png, const QuilmoCore::UnsavedChanges::Snapshot& snapshot);
    void pinToScreen();
    void undoLast();
    void extractText();
    void sendToShelf();
    void toolPicked(int index);

    // Closing.
    bool windowShouldClose();
    void askToSave();

    CanvasView* canvas() const { return canvas_; }
    ColorSwatches* colors() const { return colors_; }
    QToolBar* toolbar() const { return toolbar_; }
    QButtonGroup* toolPicker() const { return toolPicker_; }
    QLabel* sizeLabel() const { return sizeLabel_; }
    QLabel* toolLabel() const { return toolLabel_; }
    QLabel* status() const { return status_; }
    QMessageBox* closeQuestion() const { return question_; }
    QWidget* saveDialog() const { return saveDialog_; }

    // Shows a short message that clears itself after 1.6 seconds unless replaced.
    void flash(const QString& message);

    // Replaceable in tests.
    std::function<void()> beep;
    // The shelf application's desktop file; looked up when the toolbar is built.
    static std::optional<QString> shelfApplication();

    // True while a copy is being encoded.
    bool copying() const { return copiesInFlight_ > 0; }

private:
    using Flattened = std::function<void(std::optional<QByteArray> png, QuilmoCore::UnsavedChanges::Snapshot)>;
    // Flattens the document as it is now to PNG on a worker thread, so the interface never
    // waits on the encoder; `done` runs on the interface thread, unless the editor is gone.
    void flattenToPng(Flattened done);
    void handOff(const QString& desktopFile, const QByteArray& png,
                 const QuilmoCore::UnsavedChanges::Snapshot& snapshot);
    void buildToolbar();
    void buildLayout();
    void showTool(QuilmoCore::Tool tool);
    void changesUpdated();
    void ringBell();
    void fail();

    QPointer<EditorWindow> window_;
    CanvasView* canvas_ = nullptr;
    ColorSwatches* colors_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QButtonGroup* toolPicker_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* toolLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QPointer<QMessageBox> question_;
    QPointer<QWidget> saveDialog_;
    std::optional<QString> shelf_;
    int copiesInFlight_ = 0;
    bool closeAfterCopy_ = false; // a close came while a copy was encoding
    OCRController* ocr_;
    PinnedImages* pins_;
};

} // namespace Quilmo
