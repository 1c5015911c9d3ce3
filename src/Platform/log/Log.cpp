/*
 * Defines the categories the header declares. Qt filter rules match these strings, for example
 * *.ocr.debug=false, so renaming one silently disables the rules written for it.
 */
#include "log/Log.h"

namespace Platform::Log {
Q_LOGGING_CATEGORY(app, "org.tarvena.Lumzo.app")
Q_LOGGING_CATEGORY(capture, "org.tarvena.Lumzo.capture")
Q_LOGGING_CATEGORY(editor, "org.tarvena.Lumzo.editor")
Q_LOGGING_CATEGORY(recording, "org.tarvena.Lumzo.recording")
Q_LOGGING_CATEGORY(ocr, "org.tarvena.Lumzo.ocr")
Q_LOGGING_CATEGORY(codes, "org.tarvena.Lumzo.codes")
Q_LOGGING_CATEGORY(pins, "org.tarvena.Lumzo.pins")
Q_LOGGING_CATEGORY(x11, "org.tarvena.Lumzo.x11")
Q_LOGGING_CATEGORY(tarvenakit, "org.tarvena.Lumzo.tarvenakit")
} // namespace Platform::Log
