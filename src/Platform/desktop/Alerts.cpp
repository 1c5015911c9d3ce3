/*
 * Shows an alert request as a modal message box and turns the pressed button into the numeric
 * answer callers expect. run has build assemble the box and list its buttons in request order,
 * then looks up the clicked one in that list.
 */
#include "desktop/Alerts.h"

#include "AppIdentity.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace Platform {

// The buttons in made belong to the returned box, so the pointers are valid only while it lives.
std::unique_ptr<QMessageBox> MessageBoxAlerts::build(const AlertRequest& alert, QList<QPushButton*>& made)
{
    auto owned = std::make_unique<QMessageBox>();
    QMessageBox& box = *owned;
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    // The box's text format reaches only its main label; the informative one would guess.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    box.setIcon(alert.style == AlertRequest::Style::critical  ? QMessageBox::Critical
                : alert.style == AlertRequest::Style::warning ? QMessageBox::Warning
                                                              : QMessageBox::Information);
    box.setWindowTitle(QString::fromLatin1(kAppName));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QStringList buttons = alert.buttons;
    // Guarantees at least one button, which the made.front() calls below rely on.
    if (buttons.isEmpty())
        buttons << QStringLiteral("OK");
    made.clear();
    for (int i = 0; i < buttons.size(); ++i) {
        // Roles only place the buttons; which one was pressed is read back by identity.
        const auto role = i == 0                        ? QMessageBox::AcceptRole
                          : i == alert.destructiveIndex ? QMessageBox::DestructiveRole
                                                        : QMessageBox::RejectRole;
        made << box.addButton(buttons[i], role);
        made.back()->setAccessibleName(buttons[i]);
    }
    box.setDefaultButton(made.front());
    // Escape or closing the window answers like the first button, 1000.
    box.setEscapeButton(made.front());
    return owned;
}

int MessageBoxAlerts::run(const AlertRequest& alert)
{
    QList<QPushButton*> made;
    const std::unique_ptr<QMessageBox> box = build(alert, made);
    box->exec();
    // The third button has index 2 and answers 1002; a click that matches no listed button counts
    // as the first.
    const int index = static_cast<int>(made.indexOf(qobject_cast<QPushButton*>(box->clickedButton())));
    return kFirstButton + (index < 0 ? 0 : index);
}

void beep()
{
    QApplication::beep();
}

} // namespace Platform
