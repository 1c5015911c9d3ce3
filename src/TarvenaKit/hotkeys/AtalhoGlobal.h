#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace TarvenaKit {

// A system-wide hotkey that stays registered as long as the object lives; the handler runs on
// the main thread. Not built yet: registers nothing.
class AtalhoGlobal {
public:
    AtalhoGlobal(std::uint32_t tecla, std::uint32_t modificadores, QString nome, std::function<void()> aoApertar);
    ~AtalhoGlobal();
    AtalhoGlobal(const AtalhoGlobal&) = delete;
    AtalhoGlobal& operator=(const AtalhoGlobal&) = delete;

    const QString& nome() const { return nome_; }

private:
    std::uint32_t tecla_;
    std::uint32_t modificadores_;
    QString nome_;
    std::function<void()> aoApertar_;
};

} // namespace TarvenaKit
