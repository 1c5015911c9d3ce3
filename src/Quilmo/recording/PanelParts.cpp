/*
 * Builds and reads the widgets shared by the recording panels. The fill functions store each
 * choice's value as item data and the matching selected functions read that data back, so the
 * shown text is never parsed. Widgets and layouts made here start without a parent and gain one
 * through the layout installed on the panel.
 */
#include "recording/PanelParts.h"

#include "common/Texts.h"
#include "recording/RecordingOptions.h"
#include "x11/WindowHints.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Quilmo::PanelParts {

using QuilmoCore::tx;

void makeFloating(QDialog& panel, const QString& title)
{
    panel.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    panel.setModal(false);
    panel.setWindowTitle(title);
    panel.setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void fillMicrophones(QComboBox& popup, const std::vector<RecordingSources::Microphone>& microphones,
                     const std::optional<QString>& chosen)
{
    // This item carries no data; selectedMicrophone reads the resulting invalid variant as "no
    // microphone".
    popup.addItem(tx("Nenhum"));
    int selected = 0;
    for (const auto& m : microphones) {
        popup.addItem(m.name, m.id);
        // Index 0 is "Nenhum", so 0 still means "no match yet" and the first of two equal ids
        // wins.
        if (selected == 0 && chosen && m.id == *chosen)
            selected = popup.count() - 1;
    }
    popup.setCurrentIndex(selected);
}

std::optional<QString> selectedMicrophone(const QComboBox& popup)
{
    const QVariant id = popup.currentData();
    if (!id.isValid())
        return std::nullopt;
    return id.toString();
}

void fillCountdown(QComboBox& popup, qint64 seconds)
{
    for (const qint64 choice : QuilmoCore::RecordingOptions::countdownChoices) {
        popup.addItem(choice == 0 ? tx("Nenhuma") : QuilmoCore::txInt("%lld segundos", choice), choice);
        // When no choice equals `seconds`, the popup stays on the item Qt selected when the first
        // one was added.
        if (choice == seconds)
            popup.setCurrentIndex(popup.count() - 1);
    }
}

qint64 selectedCountdown(const QComboBox& popup)
{
    return popup.currentData().toLongLong();
}

QLabel* makeEchoHint()
{
    auto* hint = new QLabel(tx("Use fone de ouvido para não ter eco."));
    hint->setTextFormat(Qt::PlainText);
    QFont font = hint->font();
    font.setPixelSize(11);
    hint->setFont(font);
    hint->setForegroundRole(QPalette::PlaceholderText);
    // Shown and hidden without the window jumping.
    QSizePolicy policy = hint->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    hint->setSizePolicy(policy);
    return hint;
}

QGridLayout* makeGrid()
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(10);
    return grid;
}

void layOut(QDialog& panel, QGridLayout* grid, QPushButton* cancel, QPushButton* record)
{
    record->setDefault(true);
    record->setAutoDefault(true);
    // Without auto-default, keyboard focus on this button does not take the default role away from
    // the record button.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(record);

    // Installing the column on the panel also gives the panel ownership of the nested layouts and
    // their widgets.
    auto* column = new QVBoxLayout(&panel);
    column->setSpacing(18);
    column->setContentsMargins(24, 20, 24, 20);
    column->addLayout(grid);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace Quilmo::PanelParts
