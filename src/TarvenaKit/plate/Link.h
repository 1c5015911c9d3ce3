#pragma once

#include <QAbstractButton>
#include <functional>

namespace TarvenaKit {

// A button drawn as plain text, sized to its text. Without an action it shows dimmed and does
// nothing.
class Link : public QAbstractButton {
    Q_OBJECT
public:
    Link(const QString& titulo, std::function<void()> acao, QWidget* parent = nullptr);

    std::function<void()> acao;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool sobre_ = false;
};

} // namespace TarvenaKit
