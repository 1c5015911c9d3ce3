#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QColorDialog>
class QToolButton;

namespace Quilmo {

// The preset colours, in toolbar order. Fixed values of our own, so marks look the same on
// every desktop theme.
struct PaletteEntry {
    const char* name; // the tool tip, a translation key
    QColor color;
};
const std::array<PaletteEntry, 6>& presetPalette();
inline constexpr int kYellowIndex = 2;
// The colour offered by the colour dialog before any pick.
QColor initialCustomColor();

// One round colour button.
class Swatch : public QWidget {
public:
    Swatch(QColor color, QWidget* parent = nullptr);
    QColor color() const { return color_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor color_;
    bool selected_ = false;
};

// The colour row of the editor's toolbar: six swatches, one selected, and a button that opens
// the colour dialog for any other colour.
class ColorSwatches : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatches(QWidget* parent = nullptr);

    std::function<void(const QColor&)> onPick; // whenever the user chooses a colour

    const std::vector<Swatch*>& swatches() const { return swatches_; }
    QColor custom() const { return custom_; }
    // The colour of the first selected swatch, or the custom one when none is selected.
    QColor currentColor() const;

    void select(int index);
    // Turns a red selection into yellow when the highlighter is picked; anything else stays.
    void preferHighlighter();
    void openPanel();
    void customPicked(const QColor& color);
    QColorDialog* panel() const { return panel_; }
    QToolButton* otherColorButton() const { return otherColor_; }

private:
    std::vector<Swatch*> swatches_;
    QColor custom_;
    QToolButton* otherColor_ = nullptr;
    QPointer<QColorDialog> panel_;
    // What was chosen when the dialog opened, for its Cancel button.
    int selectedAtOpen_ = -1;
    QColor customAtOpen_;
};

} // namespace Quilmo
