#pragma once

// The factory each engine module exports. Each returns a new engine the caller owns; its code
// lives in the module, so the module must stay open until the engine is gone.
inline constexpr const char* kRecognitionEngineFactory = "lumzo_make_recognition_engine";
inline constexpr const char* kCodeDetectorFactory = "lumzo_make_code_detector";
inline constexpr const char* kRecorderEngineFactory = "lumzo_make_recorder_engine";
