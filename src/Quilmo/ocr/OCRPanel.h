#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Quilmo {

// What the text panel shows.
struct OCRPanelState {
    enum class Kind { result, reading, noText, failed };
    Kind kind = Kind::reading;
    QString text; // result only

    static OCRPanelState result(QString text) { return {Kind::result, std::move(text)}; }
    static OCRPanelState reading() { return {Kind::reading, {}}; }
    static OCRPanelState noText() { return {Kind::noText, {}}; }
    static OCRPanelState failed() { return {Kind::failed, {}}; }

    friend bool operator==(const OCRPanelState&, const OCRPanelState&) = default;
};

// The floating window that shows recognised text for review, editing and copying. Closing it
// only hides it, so the next reading reuses it.
class OCRPanel : public QWidget {
    Q_OBJECT
public:
    explicit OCRPanel(QWidget* parent = nullptr);

    void show(const OCRPanelState& state);
    // Only while reading: says the reader is being prepared.
    void showPreparing();
    void setStatus(const QString& status);

    const OCRPanelState& state() const { return state_; }
    QString status() const;
    QPlainTextEdit* textView() const { return textView_; }
    QPushButton* copyButton() const { return copyButton_; }
    QPushButton* closeButton() const { return closeButton_; }

    // Called by the copy button with the text view's current content.
    std::function<void(const QString&)> onCopy;
    // Called when the window closes.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void copyTapped();
    void setText(const QString& text, bool editable);

    OCRPanelState state_ = OCRPanelState::reading();
    QLabel* status_;
    QPlainTextEdit* textView_;
    QPushButton* closeButton_;
    QPushButton* copyButton_;
};

} // namespace Quilmo
