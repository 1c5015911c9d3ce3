#include "codes/QRCodeReader.h"

namespace Quilmo {
QRCodeReader::QRCodeReader(QObject* parent) : QObject(parent) {}
void QRCodeReader::readFromScreen() {}
} // namespace Quilmo
