#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QMessageBox;
class QPushButton;

namespace Platform {

// A modal alert with up to three buttons. The first button answers 1000, the second 1001, the
// third 1002, as the program's decisions are written against those answers.
struct AlertRequest {
    enum class Style { informational, warning, critical };
    QString message;
    QString informativeText;
    QStringList buttons;       // the first is the default
    int destructiveIndex = -1; // a button drawn as destructive, or -1
    Style style = Style::warning;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual int run(const AlertRequest& alert) = 0;
};

inline constexpr int kFirstButton = 1000;

// The desktop's message box: plain text always, main and informative, since texts may come from
// outside (file names, engine messages) and must never be read as markup or links.
class MessageBoxAlerts final : public AlertPresenter {
public:
    int run(const AlertRequest& alert) override;

    // The box `run` shows, its buttons in the request's order.
    static std::unique_ptr<QMessageBox> build(const AlertRequest& alert, QList<QPushButton*>& buttons);
};

// The system alert sound.
void beep();

} // namespace Platform
