#pragma once

#include <QString>

namespace Platform {

// The application's reverse-DNS identifier: settings folder, session-bus name, autostart entry.
inline constexpr const char* kAppId = "org.tarvena.Lumzo";
inline constexpr const char* kAppName = "Lumzo";
inline constexpr const char* kExecutableName = "lumzo";

} // namespace Platform
