/*
 * Asks what sound to record and reports the answer at most once, through onRecord or onCancel.
 * Changes to the microphone or system sound run refreshState, which reads the widgets through
 * chosen(). Accepting and rejecting both end in the dialog's finished signal, so decided_ tells
 * answered whether a recording was already chosen.
 */
#include "recording/AudioPanel.h"

#include "common/Texts.h"
#include "recording/PanelParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Quilmo {

using QuilmoCore::AudioOptions;
using QuilmoCore::tx;

namespace {
// The key is translated here, at run time; callers wrap it in QT_TRANSLATE_NOOP so that the
// translation tools find the literal.
QLabel* rowLabel(const char* key)
{
    auto* label = new QLabel(tx(key));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
} // namespace

AudioPanel::AudioPanel(const AudioOptions& options, const std::vector<RecordingSources::Microphone>& microphones,
                       QWidget* parent)
    : QDialog(parent), options_(options), micPopup_(new QComboBox), systemAudio_(new QCheckBox(tx("Som do Mac"))),
      countdownPopup_(new QComboBox), echoHint_(PanelParts::makeEchoHint()), record_(new QPushButton(tx("Gravar")))
{
    PanelParts::makeFloating(*this, tx("Gravar áudio"));
    resize(380, 200);

    PanelParts::fillMicrophones(*micPopup_, microphones, options.microphoneID);
    micPopup_->setFixedWidth(240);
    systemAudio_->setChecked(options.systemAudio);
    PanelParts::fillCountdown(*countdownPopup_, options.countdown);

    QGridLayout* grid = PanelParts::makeGrid();
    grid->addWidget(rowLabel(QT_TRANSLATE_NOOP("Lumzo", "Microfone:")), 0, 0);
    grid->addWidget(micPopup_, 0, 1);
    grid->addWidget(systemAudio_, 1, 1);
    grid->addWidget(echoHint_, 2, 1);
    grid->addWidget(rowLabel(QT_TRANSLATE_NOOP("Lumzo", "Contagem:")), 3, 0);
    grid->addWidget(countdownPopup_, 3, 1);
    auto* cancel = new QPushButton(tx("Cancelar"));
    PanelParts::layOut(*this, grid, cancel, record_);

    connect(micPopup_, &QComboBox::currentIndexChanged, this, &AudioPanel::refreshState);
    connect(systemAudio_, &QCheckBox::toggled, this, &AudioPanel::refreshState);
    connect(record_, &QPushButton::clicked, this, &AudioPanel::recordTapped);
    connect(cancel, &QPushButton::clicked, this, &AudioPanel::cancelTapped);
    // Also covers Escape and closing the window, which count as cancelling.
    connect(this, &QDialog::finished, this, &AudioPanel::answered);
    // The initial values were set before the signals were connected, so the button and hint need
    // one explicit update.
    refreshState();
}

AudioOptions AudioPanel::chosen() const
{
    // The order must match the fields of AudioOptions: microphone, system sound, countdown.
    return {PanelParts::selectedMicrophone(*micPopup_), systemAudio_->isChecked(),
            PanelParts::selectedCountdown(*countdownPopup_)};
}

void AudioPanel::refreshState()
{
    const AudioOptions c = chosen();
    record_->setEnabled(c.canRecord());
    // The microphone would hear the computer's own sound.
    echoHint_->setVisible(c.microphoneID.has_value() && c.systemAudio);
}

void AudioPanel::recordTapped()
{
    const AudioOptions c = chosen();
    // Stops a second click from recording twice and checks the choice again at the moment of the
    // click.
    if (decided_ || !c.canRecord())
        return;
    // Must be set before accept(), which emits finished synchronously: answered would otherwise
    // call onCancel just before onRecord.
    decided_ = true;
    accept();
    if (onRecord)
        onRecord(c);
}

void AudioPanel::cancelTapped()
{
    // Does not call onCancel itself; reject() emits finished, and answered does the reporting.
    reject();
}

void AudioPanel::answered(int)
{
    if (decided_)
        return;
    decided_ = true;
    if (onCancel)
        onCancel();
}

} // namespace Quilmo
