#pragma once

#include "document/Annotation.h"
#include "document/Document.h"
#include "document/Tool.h"
#include "document/UnsavedChanges.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include <QLineEdit>

namespace Quilmo {

// The editor's drawing surface: the capture scaled to fit, marks drawn with the current tool
// and colour, a text entry for text marks, and undo. Every stored position is in the document's
// pixel space (origin bottom-left, y up).
class CanvasView : public QWidget {
    Q_OBJECT
public:
    explicit CanvasView(QuilmoCore::Document document, QWidget* parent = nullptr);
    ~CanvasView() override;

    const QuilmoCore::Document& document() const { return document_; }
    const QuilmoCore::UnsavedChanges& changes() const { return document_.changes(); }
    // What a finished save wrote (its snapshot), or the present marks, count as saved.
    void markSaved(const std::optional<QuilmoCore::UnsavedChanges::Snapshot>& snapshot = std::nullopt);

    QuilmoCore::Tool tool() const { return tool_; }
    void setTool(QuilmoCore::Tool tool);
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    std::function<void(QuilmoCore::Tool)> onToolChange; // the keyboard changed the tool
    std::function<void()> onChangesUpdated;             // after every added or undone mark

    // Removes the last mark (discarding an open text entry first); beeps when there is none.
    void undo();
    // Closes the open text entry, adding its text as a mark when `commit` is set.
    void finishText(bool commit);
    QLineEdit* textField() const { return textField_; }

    // Where the picture is shown, in the view's points, and the view-to-image mapping.
    QRectF imageRect() const;
    QuilmoCore::Point imagePoint(QPointF viewPosition) const;
    const std::optional<QuilmoCore::Annotation>& draft() const { return draft_; }
    // The cursor follows the tool over the picture.
    void updateCursor();

    // The system beep; replaceable in tests.
    std::function<void()> beep;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add(QuilmoCore::Annotation annotation);
    void beginText(QuilmoCore::Point at);
    // The mark the open entry would add: kept on the picture so it always shows.
    QuilmoCore::Mark::Text textMark(const QString& text) const;
    void placeTextField();
    void updateDraft(QuilmoCore::Point p);
    double backingScale() const;
    // The background, the page with its shadow and the committed marks, at device resolution.
    // A drag repaints only the draft over it; a new mark is drawn onto it; an undo or a new size
    // makes it again.
    const QImage& page();
    // The picture and its marks, or only the marks from `newMarksFrom` on.
    void paintPage(QPainter& painter, std::optional<std::size_t> newMarksFrom);

    QuilmoCore::Document document_;
    QuilmoCore::Tool tool_ = QuilmoCore::Tool::arrow;
    QColor color_;
    std::optional<QuilmoCore::Point> dragStart_;
    std::optional<QuilmoCore::Annotation> draft_;
    QPointer<QLineEdit> textField_;
    QuilmoCore::Point textOrigin_;
    QColor textColor_;

    QImage page_;
    std::size_t pageMarks_ = 0; // the first marks of the document, already on the page
    bool pageValid_ = false;
};

} // namespace Quilmo
