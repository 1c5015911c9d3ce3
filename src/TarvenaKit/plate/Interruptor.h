#pragma once

#include <QAbstractButton>
#include <functional>

namespace TarvenaKit {

// A small on/off switch, 34 × 20. Its look is the state it was made with: a new state shows
// in a new switch.
class Interruptor : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interruptor(bool ligado, QWidget* parent = nullptr);

    bool ligado() const { return ligado_; }
    std::function<void()> acao;

    QSize sizeHint() const override { return {34, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ligado_;
};

} // namespace TarvenaKit
