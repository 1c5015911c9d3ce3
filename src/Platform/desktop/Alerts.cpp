#include "desktop/Alerts.h"

#include "AppIdentity.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Platform {

int MessageBoxAlerts::run(const AlertRequest& alert)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    box.setIcon(alert.style == AlertRequest::Style::critical  ? QMessageBox::Critical
                : alert.style == AlertRequest::Style::warning ? QMessageBox::Warning
                                                           : QMessageBox::Information);
    box.setWindowTitle(QString::fromLatin1(kAppName));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QStringList buttons = alert.buttons;
    if (buttons.isEmpty())
        buttons << QStringLiteral("OK");
    QList<QPushButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        // Roles only place the buttons; which one was pressed is read back by identity.
        const auto role = i == 0                        ? QMessageBox::AcceptRole
                          : i == alert.destructiveIndex ? QMessageBox::DestructiveRole
                                                        : QMessageBox::RejectRole;
        made << box.addButton(buttons[i], role);
        made.back()->setAccessibleName(buttons[i]);
    }
    box.setDefaultButton(made.front());
    box.setEscapeButton(made.front());
    box.exec();
    const int index = static_cast<int>(made.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return kFirstButton + (index < 0 ? 0 : index);
}

void beep()
{
    QApplication::beep();
}

} // namespace Platform
