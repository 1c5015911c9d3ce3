#pragma once

#include "recording/RecordingOptions.h"
#include "recording/RecordingServices.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace Quilmo {

// The floating window in which a screen recording is set up. Answers once: the chosen options
// on "Gravar" (or Return), a cancellation when it closes any other way.
class RecorderPanel : public QDialog {
    Q_OBJECT
public:
    RecorderPanel(const QuilmoCore::RecordingOptions& options, const RecordingSources& sources,
                  std::uint32_t mainDisplayID, QWidget* parent = nullptr);

    std::function<void(QuilmoCore::RecordingOptions)> onRecord;
    std::function<void()> onCancel;

    // The options the controls show now.
    QuilmoCore::RecordingOptions chosen() const;
    void recordTapped();
    void cancelTapped();

    QComboBox* targetPopup() const { return targetPopup_; }
    QComboBox* micPopup() const { return micPopup_; }
    QComboBox* countdownPopup() const { return countdownPopup_; }
    QCheckBox* systemAudio() const { return systemAudio_; }
    QCheckBox* clicks() const { return clicks_; }
    QCheckBox* cursor() const { return cursor_; }
    QLabel* echoHint() const { return echoHint_; }
    QPushButton* recordButton() const { return record_; }

private:
    void fillTargets(const RecordingSources& sources, std::uint32_t mainDisplayID);
    void updateEchoHint();
    void answered(int result);

    QuilmoCore::RecordingOptions options_;
    QComboBox* targetPopup_;
    QComboBox* micPopup_;
    QCheckBox* systemAudio_;
    QCheckBox* clicks_;
    QCheckBox* cursor_;
    QComboBox* countdownPopup_;
    QLabel* echoHint_;
    QPushButton* record_;
    std::vector<std::optional<QuilmoCore::RecordingTarget>> targets_; // per target item
    bool decided_ = false;
};

} // namespace Quilmo
