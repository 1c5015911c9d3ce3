#pragma once

namespace QuilmoCore {

// Hands the keyboard focus back where it was before a transient interaction (an overlay, a
// panel, a failed capture's alert). The application gives the one it means; what ends an
// interaction is handed it and calls `devolver`.
class Foco {
public:
    virtual ~Foco() = default;
    virtual void devolver() = 0;
};

// For code that runs with no one to hand the focus back to.
class FocoNenhum final : public Foco {
public:
    void devolver() override {}
};

} // namespace QuilmoCore
