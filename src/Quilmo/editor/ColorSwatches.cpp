/*
 * Offers a row of preset colour dots and a button that opens a colour dialog, and reports each
 * choice through onPick. At most one swatch is selected at a time; when none is, custom_ is the
 * current colour. Clicks on a dot go to select() and changes in the dialog to customPicked(), and
 * both update the selection before calling onPick, so currentColor() already gives the new colour
 * inside the callback.
 */
#include "editor/ColorSwatches.h"

#include "common/Texts.h"
#include "editor/EditorIcons.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace Quilmo {

using QuilmoCore::tx;

namespace {
constexpr int kSwatchSide = 24;
constexpr double kDotInset = 6;
constexpr double kRingInset = 2.5;
} // namespace

// The order matters: a swatch's index is its index here, preferHighlighter() looks up
// kYellowIndex, and the first entry is the one selected at the start. Names are only marked for
// translation here and pass through tx() when used.
const std::array<PaletteEntry, 6>& presetPalette()
{
    static const std::array<PaletteEntry, 6> palette = {{
        {QT_TRANSLATE_NOOP("Lumzo", "Vermelho"), QColor(0xE5, 0x39, 0x35)},
        {QT_TRANSLATE_NOOP("Lumzo", "Laranja"), QColor(0xFB, 0x8C, 0x00)},
        {QT_TRANSLATE_NOOP("Lumzo", "Amarelo"), QColor(0xFD, 0xD8, 0x35)},
        {QT_TRANSLATE_NOOP("Lumzo", "Verde"), QColor(0x43, 0xA0, 0x47)},
        {QT_TRANSLATE_NOOP("Lumzo", "Azul"), QColor(0x1E, 0x88, 0xE5)},
        {QT_TRANSLATE_NOOP("Lumzo", "Preto"), QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f)},
    }};
    return palette;
}

QColor initialCustomColor()
{
    return QColor(0x8E, 0x24, 0xAA);
}

Swatch::Swatch(QColor color, QWidget* parent) : QWidget(parent), color_(color)
{
    setFixedSize(kSwatchSide, kSwatchSide);
    setCursor(Qt::PointingHandCursor);
}

void Swatch::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The dot is 24 - 2 * 6 = 12 across and the selection ring 24 - 2 * 2.5 = 19, which leaves a
    // gap between them.
    const QRectF bounds(0, 0, kSwatchSide, kSwatchSide);
    const QRectF dot = bounds.adjusted(kDotInset, kDotInset, -kDotInset, -kDotInset);
    p.setBrush(color_);
    p.setPen(QPen(QColor(0, 0, 0, int(0.15 * 255)), 1));
    p.drawEllipse(dot);
    if (selected_) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        p.drawEllipse(bounds.adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset));
    }
}

void Swatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onClick)
        onClick();
}

ColorSwatches::ColorSwatches(QWidget* parent) : QWidget(parent), custom_(initialCustomColor())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const auto& palette = presetPalette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        auto* swatch = new Swatch(palette[i].color, this);
        swatch->setToolTip(tx(palette[i].name));
        swatch->setAccessibleName(tx(palette[i].name));
        QPointer<ColorSwatches> weak(this);
        swatch->onClick = [weak, i] {
            if (weak)
                weak->select(int(i));
        };
        row->addWidget(swatch);
        swatches_.push_back(swatch);
    }
    otherColor_ = new QToolButton(this);
    otherColor_->setAutoRaise(true);
    otherColor_->setIcon(EditorIcons::otherColor());
    otherColor_->setToolTip(tx("Outra cor"));
    otherColor_->setAccessibleName(tx("Outra cor"));
    otherColor_->setObjectName(QStringLiteral("outra-cor"));
    connect(otherColor_, &QToolButton::clicked, this, &ColorSwatches::openPanel);
    row->addWidget(otherColor_);
    // The first preset has the same value as CanvasView's starting colour, so the two agree before
    // anything is picked.
    swatches_.front()->setSelected(true);
}

QColor ColorSwatches::currentColor() const
{
    for (const Swatch* s : swatches_)
        if (s->isSelected())
            return s->color();
    return custom_;
}

// An index out of range is ignored. Selecting the swatch that is already selected still calls
// onPick.
void ColorSwatches::select(int index)
{
    if (index < 0 || index >= int(swatches_.size()))
        return;
    for (int j = 0; j < int(swatches_.size()); ++j)
        swatches_[j]->setSelected(j == index);
    if (onPick)
        onPick(swatches_[index]->color());
}

// Changes to yellow only while the first preset is selected; another preset or a custom colour is
// left as it is.
void ColorSwatches::preferHighlighter()
{
    if (swatches_.empty() || !swatches_.front()->isSelected())
        return;
    const QColor yellow = presetPalette()[kYellowIndex].color;
    for (int i = 0; i < int(swatches_.size()); ++i)
        if (swatches_[i]->color() == yellow) {
            select(i);
            return;
        }
}

void ColorSwatches::openPanel()
{
    if (!panel_) {
        panel_ = new QColorDialog(window());
        panel_->setOption(QColorDialog::NoButtons, false);
        panel_->setWindowTitle(tx("Outra cor"));
        // Colours are applied while the dialog is still open, which is why rejecting it has to
        // restore the earlier choice.
        connect(panel_, &QColorDialog::currentColorChanged, this, &ColorSwatches::customPicked);
        connect(panel_, &QDialog::rejected, this, [this] {
            // Cancel takes back what was tried in the dialog.
            if (selectedAtOpen_ >= 0) {
                // If the preset is still selected nothing was tried, and onPick is not called
                // again.
                if (!swatches_[std::size_t(selectedAtOpen_)]->isSelected())
                    select(selectedAtOpen_);
            } else if (custom_ != customAtOpen_) {
                customPicked(customAtOpen_);
            }
        });
    }
    // Remembers what Cancel returns to, with -1 standing for a custom colour. Pressing the button
    // again while the dialog is open takes a new starting point.
    selectedAtOpen_ = -1;
    for (int i = 0; i < int(swatches_.size()); ++i)
        if (swatches_[std::size_t(i)]->isSelected()) {
            selectedAtOpen_ = i;
            break;
        }
    customAtOpen_ = custom_;
    // Setting the colour reports it back; that is not the user's pick.
    {
        // Unblocked, the change would reach customPicked(), deselect the current preset and call
        // onPick just for opening the dialog.
        const QSignalBlocker quiet(panel_);
        panel_->setCurrentColor(currentColor());
    }
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

void ColorSwatches::customPicked(const QColor& color)
{
    if (!color.isValid())
        return;
    custom_ = color;
    for (Swatch* s : swatches_)
        s->setSelected(false);
    if (onPick)
        onPick(custom_);
}

} // namespace Quilmo
