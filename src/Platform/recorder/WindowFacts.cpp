/*
 * Answers with an empty list of facts, whatever the arguments.
 */
#include "recorder/WindowFacts.h"

namespace Platform::WindowFacts {

std::vector<WindowFact> read(const std::vector<std::uint32_t>&, const QByteArray&)
{
    return {};
}

} // namespace Platform::WindowFacts
