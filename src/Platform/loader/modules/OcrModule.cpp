/*
 * Exports the interface version and a factory for the text recogniser.
 */
#include "loader/ModuleEntry.h"
#include "ocr/TesseractEngine.h"

LUMZO_DECLARE_ENGINE_MODULE()

LUMZO_MODULE_EXPORT QuilmoCore::RecognitionEngine* lumzo_make_recognition_engine()
{
    return new Platform::TesseractEngine();
}
