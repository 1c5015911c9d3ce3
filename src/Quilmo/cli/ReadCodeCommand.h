#pragma once

#include <QStringList>
#include <optional>

namespace Quilmo::ReadCodeCommand {

inline constexpr int kFoundCodes = 0;
inline constexpr int kNoCodes = 1;
inline constexpr int kNotAnImage = 2;
inline constexpr int kReaderFailed = 3;

// `lumzo --read-code FILE`: prints each decoded content on its own line, in the panel's order,
// and gives the exit status; absent when the arguments do not ask for it. Needs no display and
// starts nothing else of the application.
std::optional<int> runIfAsked(int argc, char** argv, const QStringList& arguments);

} // namespace Quilmo::ReadCodeCommand
