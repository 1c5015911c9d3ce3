#include "ocr/OCRController.h"

namespace Quilmo {
OCRController::OCRController(QObject* parent) : QObject(parent) {}
void OCRController::warmUp() {}
void OCRController::extractFromScreen() {}
void OCRController::extract(const QImage&) {}
} // namespace Quilmo
