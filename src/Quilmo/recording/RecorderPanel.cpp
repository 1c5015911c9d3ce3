/*
 * Fills its controls from the stored options and the available sources, and reads them back when
 * the user records. targets_ runs parallel to the rows of the target popup, with nullopt for
 * separators and headers, so one index serves both. Closing the dialog in whatever way ends in
 * Qt's finished signal, and decided_ lets only the first answer reach the callbacks.
 */
#include "recording/RecorderPanel.h"

#include "common/Texts.h"
#include "recording/PanelParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace Quilmo {

using QuilmoCore::RecordingOptions;
using QuilmoCore::RecordingTarget;
using QuilmoCore::tx;
namespace Target = QuilmoCore::Target;

namespace {
QLabel* rowLabel(const char* key)
{
    auto* label = new QLabel(tx(key));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Works through the item model a plain QComboBox uses by default; with another kind of model
// nothing happens.
void disableItem(QComboBox& popup, int index)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(popup.model()))
        if (QStandardItem* item = model->item(index))
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
}

// Qt clears both flags on separator rows, so this rejects them as well as rows passed to
// disableItem.
bool selectable(const QComboBox& popup, int index)
{
    const auto* model = qobject_cast<const QStandardItemModel*>(popup.model());
    const QStandardItem* item = model ? model->item(index) : nullptr;
    return item && item->isEnabled() && item->isSelectable();
}
} // namespace

RecorderPanel::RecorderPanel(const RecordingOptions& options, const RecordingSources& sources,
                             std::uint32_t mainDisplayID, QWidget* parent)
    : QDialog(parent), options_(options), targetPopup_(new QComboBox), micPopup_(new QComboBox),
      systemAudio_(new QCheckBox(tx("Som do Mac"))), clicks_(new QCheckBox(tx("Mostrar cliques"))),
      cursor_(new QCheckBox(tx("Mostrar cursor"))), countdownPopup_(new QComboBox),
      echoHint_(PanelParts::makeEchoHint()), record_(new QPushButton(tx("Gravar")))
{
    PanelParts::makeFloating(*this, tx("Gravar tela"));
    resize(440, 300);

    fillTargets(sources, mainDisplayID);
    PanelParts::fillMicrophones(*micPopup_, sources.microphones, options.microphoneID);
    PanelParts::fillCountdown(*countdownPopup_, options.countdown);
    systemAudio_->setChecked(options.systemAudio);
    // Where presses cannot be seen the rings are off, and the stored choice stays for later.
    clicks_->setChecked(options.showClicks && sources.clickRings);
    clicks_->setEnabled(sources.clickRings);
    cursor_->setChecked(options.showCursor);
    targetPopup_->setFixedWidth(300);

    QGridLayout* grid = PanelParts::makeGrid();
    grid->addWidget(rowLabel(QT_TRANSLATE_NOOP("Lumzo", "O que gravar:")), 0, 0);
    grid->addWidget(targetPopup_, 0, 1);
    grid->addWidget(rowLabel(QT_TRANSLATE_NOOP("Lumzo", "Microfone:")), 1, 0);
    grid->addWidget(micPopup_, 1, 1);
    grid->addWidget(echoHint_, 2, 1);
    grid->addWidget(systemAudio_, 3, 1);
    grid->addWidget(clicks_, 4, 1);
    grid->addWidget(cursor_, 5, 1);
    grid->addWidget(rowLabel(QT_TRANSLATE_NOOP("Lumzo", "Contagem:")), 6, 0);
    grid->addWidget(countdownPopup_, 6, 1);
    auto* cancel = new QPushButton(tx("Cancelar"));
    PanelParts::layOut(*this, grid, cancel, record_);

    // Connected after the popup is filled, so filling does not trigger it; the call at the end
    // sets the first state.
    connect(micPopup_, &QComboBox::currentIndexChanged, this, &RecorderPanel::updateEchoHint);
    connect(record_, &QPushButton::clicked, this, &RecorderPanel::recordTapped);
    connect(cancel, &QPushButton::clicked, this, &RecorderPanel::cancelTapped);
    // Escape, the close button and "Cancelar" all end here.
    connect(this, &QDialog::finished, this, &RecorderPanel::answered);
    updateEchoHint();
}

// Each row added to the popup needs its own push to targets_, or every later choice shifts. With
// two displays and one window, rows 0 and 1 are displays, 2 a separator, 3 the header, 4 the
// window, 5 a separator and 6 the area.
void RecorderPanel::fillTargets(const RecordingSources& sources, std::uint32_t mainDisplayID)
{
    qint64 position = 0;
    for (const auto& display : sources.displays) {
        ++position;
        // The display's name goes in last, so a name that itself contains "%lld" is left as it is.
        const QString title = tx("Tela %lld — %@")
                                  .replace(QLatin1String("%lld"), QString::number(position))
                                  .replace(QLatin1String("%@"), display.name);
        targetPopup_->addItem(title);
        targets_.push_back(Target::Display{display.id});
    }
    targetPopup_->insertSeparator(targetPopup_->count());
    targets_.push_back(std::nullopt);
    targetPopup_->addItem(sources.windows.empty() ? tx("Nenhuma janela aberta") : tx("Janelas"));
    disableItem(*targetPopup_, targetPopup_->count() - 1);
    targets_.push_back(std::nullopt);
    for (const auto& window : sources.windows) {
        // Indented one level under the header; the name is shown as it is.
        targetPopup_->addItem(QStringLiteral("    ") + window.name);
        targets_.push_back(Target::Window{window.id});
    }
    targetPopup_->insertSeparator(targetPopup_->count());
    targets_.push_back(std::nullopt);
    targetPopup_->addItem(tx("Área…"));
    targets_.push_back(Target::Area{});

    RecordingTarget wanted = options_.target;
    // The main display has no row of its own and is matched as the first listed display. With no
    // displays listed, nothing matches and the fallback below decides.
    if (std::holds_alternative<Target::MainDisplay>(wanted))
        wanted = Target::Display{sources.displays.empty() ? mainDisplayID : sources.displays.front().id};
    // -1 means "not found yet", and each loop ends at its first hit. The area row is always
    // present and can be chosen, so the second loop stops there at the latest.
    int selected = -1;
    for (int i = 0; i < int(targets_.size()) && selected < 0; ++i)
        if (targets_[size_t(i)] && *targets_[size_t(i)] == wanted)
            selected = i;
    // Otherwise the first item that can be chosen: never a separator or the header.
    for (int i = 0; i < targetPopup_->count() && selected < 0; ++i)
        if (selectable(*targetPopup_, i) && targets_[size_t(i)])
            selected = i;
    targetPopup_->setCurrentIndex(selected);
}

RecordingOptions RecorderPanel::chosen() const
{
    // Starting from the stored options carries over what the controls do not set, such as
    // showClicks while its box is disabled.
    RecordingOptions result = options_;
    const int index = targetPopup_->currentIndex();
    // No selection (-1), or a row without a target, falls back to the main display. The sign is
    // checked first because a negative index would become a huge size_t.
    const bool valued = index >= 0 && size_t(index) < targets_.size() && targets_[size_t(index)];
    result.target = valued ? *targets_[size_t(index)] : RecordingTarget{Target::MainDisplay{}};
    result.microphoneID = PanelParts::selectedMicrophone(*micPopup_);
    result.systemAudio = systemAudio_->isChecked();
    if (clicks_->isEnabled())
        result.showClicks = clicks_->isChecked();
    result.showCursor = cursor_->isChecked();
    result.countdown = PanelParts::selectedCountdown(*countdownPopup_);
    return result;
}

void RecorderPanel::updateEchoHint()
{
    echoHint_->setVisible(PanelParts::selectedMicrophone(*micPopup_).has_value());
}

void RecorderPanel::recordTapped()
{
    if (decided_)
        return;
    // Must be set before accept(), which emits finished at once; answered would otherwise report a
    // cancellation.
    decided_ = true;
    // Read while the panel is still open; the callback runs only after it has closed.
    const RecordingOptions options = chosen();
    accept();
    if (onRecord)
        onRecord(options);
}

// Only closes the dialog; the cancellation is reported by answered.
void RecorderPanel::cancelTapped()
{
    reject();
}

// The result code is not needed: recordTapped sets decided_ before closing, so a close that
// arrives undecided is a cancellation.
void RecorderPanel::answered(int)
{
    if (decided_)
        return;
    decided_ = true;
    if (onCancel)
        onCancel();
}

} // namespace Quilmo
