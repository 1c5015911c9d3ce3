/*
 * Exports the interface version and a factory for the barcode detector.
 */
#include "codes/ZXingCodeDetector.h"
#include "loader/ModuleEntry.h"

LUMZO_DECLARE_ENGINE_MODULE()

LUMZO_MODULE_EXPORT QuilmoCore::CodeDetector* lumzo_make_code_detector()
{
    return new Platform::ZXingCodeDetector();
}
