#pragma once

#include <QImage>
#include <QObject>

namespace Quilmo {

// Reads the text of a screen area or of an edited capture into the text panel.
// Not built yet: its commands do nothing.
class OCRController : public QObject {
    Q_OBJECT
public:
    explicit OCRController(QObject* parent = nullptr);

    // A throw-away recognition in the background; returns at once.
    void warmUp();
    void extractFromScreen();
    void extract(const QImage& image);
};

} // namespace Quilmo
