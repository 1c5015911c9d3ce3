#pragma once

#include <QObject>

namespace Quilmo {

// Reads codes in a screen area into the code panel. Not built yet: does nothing.
class QRCodeReader : public QObject {
    Q_OBJECT
public:
    explicit QRCodeReader(QObject* parent = nullptr);
    void readFromScreen();
};

} // namespace Quilmo
