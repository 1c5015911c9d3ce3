#pragma once

#include "recording/RecordingOptions.h"
#include "recording/RecordingServices.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace Quilmo {

// The floating window in which an audio recording is set up. Answers once: the chosen options,
// or a cancellation. "Gravar" is enabled only while there is something to record.
class AudioPanel : public QDialog {
    Q_OBJECT
public:
    AudioPanel(const QuilmoCore::AudioOptions& options, const std::vector<RecordingSources::Microphone>& microphones,
               QWidget* parent = nullptr);

    std::function<void(QuilmoCore::AudioOptions)> onRecord;
    std::function<void()> onCancel;

    QuilmoCore::AudioOptions chosen() const;
    void refreshState();
    void recordTapped();
    void cancelTapped();

    QComboBox* micPopup() const { return micPopup_; }
    QCheckBox* systemAudio() const { return systemAudio_; }
    QComboBox* countdownPopup() const { return countdownPopup_; }
    QLabel* echoHint() const { return echoHint_; }
    QPushButton* recordButton() const { return record_; }

private:
    void answered(int result);

    QuilmoCore::AudioOptions options_;
    QComboBox* micPopup_;
    QCheckBox* systemAudio_;
    QComboBox* countdownPopup_;
    QLabel* echoHint_;
    QPushButton* record_;
    bool decided_ = false;
};

} // namespace Quilmo
