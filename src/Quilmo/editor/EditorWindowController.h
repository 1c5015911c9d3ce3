#pragma once

#include "document/Document.h"
#include "document/UnsavedChanges.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace Quilmo {

class OCRController;
class PinnedImages;

// One editor window over one capture. This first version only shows the capture; marks,
// the toolbar and the commands come with the full editor.
class EditorWindowController : public QObject {
    Q_OBJECT
public:
    EditorWindowController(QImage image, OCRController* ocr, PinnedImages* pins, QObject* parent = nullptr);
    ~EditorWindowController() override;

    QWidget* window() const { return window_; }
    // Brings the window to the front as the key window.
    void showAndActivate();

    // Commits an open text field as Enter would; nothing when none is open.
    void commitOpenText();
    bool hasUnsaved() const { return changes_.hasUnsaved(); }

    const QuilmoCore::Document& document() const { return document_; }

    // Called once, when the window has closed.
    std::function<void()> onClose;

    static QString titleFor(const QImage& image);

private:
    QuilmoCore::Document document_;
    QuilmoCore::UnsavedChanges changes_;
    QPointer<QWidget> window_;
    OCRController* ocr_;
    PinnedImages* pins_;
};

} // namespace Quilmo
