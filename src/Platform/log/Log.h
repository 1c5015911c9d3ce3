#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, named "<application id>.<category>".
namespace Platform::Log {
Q_DECLARE_LOGGING_CATEGORY(app)
Q_DECLARE_LOGGING_CATEGORY(capture)
Q_DECLARE_LOGGING_CATEGORY(editor)
Q_DECLARE_LOGGING_CATEGORY(recording)
Q_DECLARE_LOGGING_CATEGORY(ocr)
Q_DECLARE_LOGGING_CATEGORY(codes)
Q_DECLARE_LOGGING_CATEGORY(pins)
Q_DECLARE_LOGGING_CATEGORY(x11)
Q_DECLARE_LOGGING_CATEGORY(tarvenakit)
} // namespace Platform::Log
