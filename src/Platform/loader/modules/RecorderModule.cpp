/*
 * Exports the interface version and a factory that releases its engine to the caller.
 */
#include "loader/ModuleEntry.h"
#include "recorder/RecorderEngine.h"

LUMZO_DECLARE_ENGINE_MODULE()

LUMZO_MODULE_EXPORT Platform::RecorderEngine* lumzo_make_recorder_engine()
{
    return Platform::createLocalRecorderEngine().release();
}
