#pragma once

#include "desktop/UrlOpener.h"
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace Quilmo {

// The code reader's floating panel: what was read, copy, and open when the area held exactly
// one web link. Closing only hides it; it is reused. The panel closes on a link only once the
// desktop took it; otherwise it stays and says so.
class QRPanel : public QDialog {
    Q_OBJECT
public:
    using OpenUrl = std::function<void(const QUrl&, Platform::UrlOpener::Opened)>;
    explicit QRPanel(OpenUrl openUrl = {});

    std::function<void(const QString&)> onCopy;

    void show(const QStringList& codes);
    void showFailed();
    void showCopied(bool ok);

    void copyTapped();
    void closeTapped();
    void openTapped();

    const std::optional<QUrl>& link() const { return link_; }
    QString statusText() const { return status_->text(); }
    QString contents() const { return textView_->toPlainText(); }
    QPlainTextEdit* textView() const { return textView_; }
    QPushButton* copyButton() const { return copyButton_; }
    QPushButton* openButton() const { return openButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* status_ = nullptr;
    QPlainTextEdit* textView_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    std::optional<QUrl> link_;
    OpenUrl openUrl_;
    int openTicket_ = 0; // a newer show, or a newer open, makes an older answer stale
};

} // namespace Quilmo
