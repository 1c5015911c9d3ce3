/*
 * Shows a document's picture scaled to fit the widget and turns mouse and key input into marks on
 * it. A left press adds a counter, opens a line edit for text, or starts a drag whose draft_ is
 * updated on each move and becomes a mark on release if it is long enough. Finished marks go
 * through add(), which stores them, calls onChangesUpdated and asks for a repaint. Painting copies
 * the cached page_ and lays the draft over it, so page_ must follow the document: pageMarks_
 * counts the marks it holds, and undo clears pageValid_.
 */
#include "editor/CanvasView.h"

#include "common/Texts.h"
#include "render/CanvasGeometry.h"
#include "render/DropShadow.h"
#include "render/Renderer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <cmath>

namespace Quilmo {

using namespace QuilmoCore;

namespace {

constexpr double kCornerRadius = 8;
constexpr double kMinimumMark = 4; // image pixels a drag must cover to become a mark
constexpr double kPageShadowBlur = 12;
constexpr double kPageShadowDrop = 2; // points, downwards
constexpr double kPageShadowAlpha = 0.28;

// Length along the whole path, not the distance between its ends: from (0, 0) to (3, 4) and back
// measures 10. Fewer than two points give 0.
double strokeLength(const std::vector<Point>& points)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return length;
}

// Width and height keep the sign of the drag: from (10, 10) to (4, 16) they are -6 and 6.
Rect spanning(Point start, Point p)
{
    return Rect(start.x, start.y, p.x - start.x, p.y - start.y);
}

// The area around the page, a shade darker than the window.
QColor underPageColor(const QPalette& palette)
{
    return palette.color(QPalette::Window).darker(112);
}

} // namespace

CanvasView::CanvasView(Document document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), color_(QColor(0xE5, 0x39, 0x35))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent has to cover all of it; page()
    // is as large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The line edit is a child, deleted by the base class after this class's members are gone. Cutting
// its connections first keeps a late editingFinished from running finishText on them.
CanvasView::~CanvasView()
{
    if (textField_)
        textField_->disconnect(this);
}

void CanvasView::setTool(Tool tool)
{
    tool_ = tool;
    updateCursor();
}

double CanvasView::backingScale() const
{
    const QWidget* top = window();
    if (top && top->windowHandle())
        return top->windowHandle()->devicePixelRatio();
    return 2;
}

QRectF CanvasView::imageRect() const
{
    return CanvasGeometry::imageRect(QSizeF(size()), document_.size(), backingScale());
}

Point CanvasView::imagePoint(QPointF viewPosition) const
{
    return CanvasGeometry::viewToImage(viewPosition, imageRect(), document_.size());
}

void CanvasView::updateCursor()
{
    const QPointF at = mapFromGlobal(QCursor::pos());
    const QRectF r = imageRect();
    const bool over = at.x() >= r.left() && at.x() < r.right() && at.y() >= r.top() && at.y() < r.bottom();
    if (!over)
        unsetCursor();
    else
        setCursor(tool_ == Tool::text ? Qt::IBeamCursor : Qt::CrossCursor);
}

// Clips to the rounded page and scales the painter so that one unit is one image pixel, the space
// in which the Renderer calls draw.
void CanvasView::paintPage(QPainter& p, std::optional<std::size_t> newMarksFrom)
{
    const QRectF r = imageRect();
    QPainterPath rounded;
    rounded.addRoundedRect(r, kCornerRadius, kCornerRadius);
    p.save();
    p.setClipPath(rounded);
    p.translate(r.topLeft());
    const double s = CanvasGeometry::pointsPerPixel(r, document_.size());
    p.scale(s, s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!newMarksFrom) {
        Renderer::draw(document_, p);
    } else {
        // Marks are drawn in order, each on what lies below it: adding the new ones over the
        // page gives the same picture as drawing the whole document again.
        for (std::size_t i = *newMarksFrom; i < document_.annotations().size(); ++i)
            Renderer::drawAnnotation(document_.annotations()[i], document_, p);
    }
    p.restore();
}

// Returns the cached page, doing as little work as it can. With 3 marks on it and 5 in the
// document, only the marks at index 3 and 4 are painted; a new size or pixel ratio, or a cleared
// pageValid_, rebuilds everything.
const QImage& CanvasView::page()
{
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    const bool sameSize = page_.size() == pixels && page_.devicePixelRatio() == dpr;
    if (pageValid_ && sameSize && pageMarks_ <= document_.annotations().size()) {
        if (pageMarks_ < document_.annotations().size()) {
            QPainter p(&page_);
            p.setRenderHint(QPainter::Antialiasing);
            paintPage(p, pageMarks_);
            pageMarks_ = document_.annotations().size();
        }
        return page_;
    }
    page_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    page_.setDevicePixelRatio(dpr);
    // A view with no area gives a null image, on which no painter can work. It is returned as it
    // is, and pageValid_ stays false so the next call tries again.
    pageValid_ = !page_.isNull();
    pageMarks_ = document_.annotations().size();
    if (page_.isNull())
        return page_;
    page_.fill(underPageColor(palette()));

    QPainter p(&page_);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = imageRect();
    QPainterPath rounded;
    rounded.addRoundedRect(r, kCornerRadius, kCornerRadius);
    {
        p.save();
        p.translate(0, kPageShadowDrop);
        // The page's shadow is lighter than the marks' shadow: scale the helper's alpha.
        p.setOpacity(kPageShadowAlpha / DropShadow::kAlpha);
        DropShadow::paintUnder(p, rounded.boundingRect(), kPageShadowBlur,
                               [&](QPainter& into) { into.fillPath(rounded, Qt::black); });
        p.restore();
    }
    p.fillPath(rounded, Qt::white);
    paintPage(p, std::nullopt);
    return page_;
}

void CanvasView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPointF(0, 0), page());
    if (!draft_)
        return;
    // The draft is the document's last mark: drawn over the cached page it gives the same
    // picture as drawing the whole document.
    const QRectF r = imageRect();
    QPainterPath rounded;
    rounded.addRoundedRect(r, kCornerRadius, kCornerRadius);
    p.setClipPath(rounded);
    p.translate(r.topLeft());
    const double s = CanvasGeometry::pointsPerPixel(r, document_.size());
    p.scale(s, s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Renderer::drawAnnotation(*draft_, document_, p);
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The open entry is a child widget and has to be moved by hand; page_ needs no reset, because
    // page() compares sizes itself.
    placeTextField();
    updateCursor();
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Open text is committed before the new mark, so it lies below it. This also leaves textField_
    // empty for beginText, which overwrites it.
    finishText(true);
    setFocus(Qt::MouseFocusReason);
    const Point p = imagePoint(event->position());
    switch (tool_) {
    case Tool::counter:
        add(Mark::Counter{document_.nextCounter(), p, color_, 5 * document_.baseWidth()});
        break;
    case Tool::text:
        beginText(p);
        break;
    default:
        dragStart_ = p;
        draft_.reset();
        break;
    }
}

// Needs dragStart_ to be set, which mouseMoveEvent checks. Two-point shapes are built afresh from
// the start and the present point, while pen and highlighter strokes grow by one point per move.
// tool_ is read each time, so changing from pen to line in mid-drag replaces the stroke with a
// line.
void CanvasView::updateDraft(Point p)
{
    const Point start = *dragStart_;
    const double base = document_.baseWidth();
    switch (tool_) {
    case Tool::arrow:
        draft_ = Mark::Arrow{start, p, color_, base};
        break;
    case Tool::line:
        draft_ = Mark::Line{start, p, color_, base};
        break;
    case Tool::rectangle:
        draft_ = Mark::Rectangle{spanning(start, p), color_, base};
        break;
    case Tool::ellipse:
        draft_ = Mark::Ellipse{spanning(start, p), color_, base};
        break;
    case Tool::pen:
        if (auto* pen = draft_ ? std::get_if<Mark::Pen>(&*draft_) : nullptr)
            pen->points.push_back(p);
        else
            draft_ = Mark::Pen{{start, p}, color_, base};
        break;
    case Tool::highlight:
        if (auto* stroke = draft_ ? std::get_if<Mark::Highlight>(&*draft_) : nullptr)
            stroke->points.push_back(p);
        else
            draft_ = Mark::Highlight{{start, p}, color_, document_.highlighterWidth()};
        break;
    case Tool::blur:
        draft_ = Mark::Blur{spanning(start, p)};
        break;
    case Tool::text:
    case Tool::counter:
        break;
    }
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateCursor();
        return;
    }
    if (!dragStart_)
        return;
    updateDraft(imagePoint(event->position()));
    update();
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Freehand strokes are judged by path length, so a small closed loop survives although it ends
    // where it began; other shapes by the distance from start to release. Exactly 4 image pixels
    // is still too short.
    if (dragStart_ && draft_) {
        double covered = 0;
        if (const auto* pen = std::get_if<Mark::Pen>(&*draft_))
            covered = strokeLength(pen->points);
        else if (const auto* stroke = std::get_if<Mark::Highlight>(&*draft_))
            covered = strokeLength(stroke->points);
        else {
            const Point end = imagePoint(event->position());
            covered = std::hypot(end.x - dragStart_->x, end.y - dragStart_->y);
        }
        if (covered > kMinimumMark) {
            // The drag state is cleared before add(), so that onChangesUpdated finds no drag still
            // in progress.
            Annotation mark = std::move(*draft_);
            draft_.reset();
            dragStart_.reset();
            add(std::move(mark));
            return;
        }
    }
    dragStart_.reset();
    draft_.reset();
    update();
}

void CanvasView::keyPressEvent(QKeyEvent* event)
{
    // Keys the open text entry passed on are not the canvas's.
    if (textField_ && textField_->hasFocus()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        undo();
        return;
    }
    // Shift is not among the tested modifiers and the text is lowered, so a capital letter picks
    // the same tool.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!held) {
        QString typed = event->text().toLower();
        // A key event may carry no text; the letter then comes from the key code: Key_C is 2 past
        // Key_A, which gives 'c'.
        if (typed.isEmpty() && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            typed = QChar(u'a' + (event->key() - Qt::Key_A));
        if (!typed.isEmpty())
            if (const auto picked = toolForKey(typed.front())) {
                tool_ = *picked;
                finishText(true);
                if (onToolChange)
                    onToolChange(*picked);
                updateCursor();
                return;
            }
    }
    event->ignore();
}

void CanvasView::add(Annotation annotation)
{
    // pageValid_ is left alone: the higher mark count is enough for page() to paint the new mark
    // onto the cached picture.
    document_.add(std::move(annotation));
    if (onChangesUpdated)
        onChangesUpdated();
    update();
}

void CanvasView::markSaved(const std::optional<UnsavedChanges::Snapshot>& snapshot)
{
    document_.markSaved(snapshot);
}

void CanvasView::undo()
{
    // An open entry is dropped, and the last committed mark is still removed in the same call.
    finishText(false);
    if (!document_.removeLast()) {
        if (beep)
            beep();
        else
            QApplication::beep();
        return;
    }
    // The count alone would not reveal an undo followed by a new mark: going from 3 marks to 2 and
    // back to 3 without a repaint between would match pageMarks_ and keep the old picture.
    pageValid_ = false;
    if (onChangesUpdated)
        onChangesUpdated();
    update();
}

void CanvasView::beginText(Point at)
{
    const QRectF r = imageRect();
    const double s = CanvasGeometry::pointsPerPixel(r, document_.size());
    // The mark's text size, 8 base widths, brought to view scale so that typing looks like the
    // result: a base width of 4 at half scale gives 16.
    const double onScreen = 8 * document_.baseWidth() * s;

    auto* field = new QLineEdit(this);
    field->setFont(Renderer::markFont(onScreen, this));
    field->setPlaceholderText(tx("Digite e aperte Enter"));
    field->setFrame(false);
    const QColor background(255, 255, 255, int(std::lround(0.85 * 255)));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: %1; color: %2; }")
                             .arg(background.name(QColor::HexArgb), color_.name(QColor::HexArgb)));
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, [this] { finishText(true); });
    // editingFinished also comes when the field loses focus, so moving to another control keeps
    // the text. Enter raises both signals; the first to arrive closes the entry and cuts the
    // connections, so the mark is added once.
    connect(field, &QLineEdit::editingFinished, this, [this] { finishText(true); });
    // The field follows the text to where its mark will land, on the picture.
    connect(field, &QLineEdit::textChanged, this, &CanvasView::placeTextField);

    // placeTextField reads the field, origin and colour, so all three are set before it runs. The
    // colour is fixed here: a later setColor does not alter the open entry.
    textField_ = field;
    textOrigin_ = at;
    textColor_ = color_;
    placeTextField();
    field->show();
    field->setFocus(Qt::OtherFocusReason);
}

Mark::Text CanvasView::textMark(const QString& text) const
{
    const Mark::Text mark{text, textOrigin_, textColor_.isValid() ? textColor_ : color_, 8 * document_.baseWidth()};
    return Renderer::keptOnPicture(mark, document_.size());
}

void CanvasView::placeTextField()
{
    if (!textField_)
        return;
    const QRectF r = imageRect();
    const double s = CanvasGeometry::pointsPerPixel(r, document_.size());
    const double onScreen = 8 * document_.baseWidth() * s;
    // Trimmed as in finishText, so the field is placed for the very text that would be committed.
    const Point at = textMark(textField_->text().trimmed()).at;
    const QPointF lowerLeft = CanvasGeometry::imageToView(at, r, document_.size());
    // Wide enough for the whole hint: the line edit keeps a small margin inside each side.
    const QMargins margins = textField_->textMargins();
    const double hint = QFontMetricsF(textField_->font()).horizontalAdvance(textField_->placeholderText()) +
                        margins.left() + margins.right() + 12;
    // With onScreen at 16 the first term is 192, so 240 wins unless the hint is wider.
    const double width = std::max({12 * onScreen, 240.0, hint});
    const double height = 1.4 * onScreen;
    textField_->setGeometry(QRectF(lowerLeft.x(), lowerLeft.y() - height, width, height).toAlignedRect());
}

void CanvasView::finishText(bool commit)
{
    if (!textField_)
        return;
    QLineEdit* field = textField_;
    // Cleared and disconnected before the field is hidden: hiding it while focused can emit
    // editingFinished, which would come back in here and add the text twice.
    textField_ = nullptr;
    field->disconnect(this);
    field->removeEventFilter(this);
    const QString text = field->text().trimmed();
    field->hide();
    // Deleted later, because this can run inside one of the field's own signals or its event
    // filter.
    field->deleteLater();
    if (commit && !text.isEmpty())
        add(textMark(text));
    setFocus(Qt::OtherFocusReason);
}

// Escape closes the entry without adding a mark; returning true keeps the key from reaching the
// field itself.
bool CanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishText(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Quilmo
