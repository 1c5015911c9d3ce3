#include "hotkeys/AtalhoGlobal.h"

namespace TarvenaKit {

AtalhoGlobal::AtalhoGlobal(std::uint32_t tecla, std::uint32_t modificadores, QString nome, std::function<void()> aoApertar)
    : tecla_(tecla), modificadores_(modificadores), nome_(std::move(nome)), aoApertar_(std::move(aoApertar))
{
}

AtalhoGlobal::~AtalhoGlobal() = default;

} // namespace TarvenaKit
