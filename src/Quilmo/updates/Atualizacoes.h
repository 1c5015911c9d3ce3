#pragma once

#include "updates/ReleaseFeed.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QAction;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace Platform {
class AlertPresenter;
}

namespace Quilmo {

// Tells of a newer release from a feed whose address is a setting; opens its page when asked.
// Nothing is ever downloaded or installed: an installed package is updated by the system.
class Atualizacoes : public QObject {
    Q_OBJECT
public:
    struct Services {
        Platform::AlertPresenter* alerts = nullptr;
        std::function<bool(const QUrl&)> openPage; // xdg-open when empty
        std::function<void()> bringToFront;
    };
    static constexpr const char* kSettingKey = "enderecoAtualizacoes";
    static constexpr int kTimeoutMilliseconds = 15000;
    static constexpr int kLaunchDelayMilliseconds = 60000;

    Atualizacoes(QString runningVersion, QUrl feed, Services services, QObject* parent = nullptr);
    ~Atualizacoes() override;

    // The address from the settings; empty means no checks and no menu row.
    static QUrl configuredFeed();

    bool enabled() const { return !feed_.isEmpty(); }
    // Schedules the quiet launch check; does nothing without a feed.
    void ligar(int delayMilliseconds = kLaunchDelayMilliseconds);
    // The "Procurar atualizações…" row: disabled while a check runs, absent (null) without a feed.
    QAction* item(QObject* parent);
    // A check the user asked for: tells the result either way.
    void procurar();
    bool checking() const { return reply_ != nullptr; }
    // How long a silent server is waited for; shorter in tests.
    int timeoutMilliseconds = kTimeoutMilliseconds;

signals:
    void checkFinished();

private:
    enum class Mode { quiet, told };
    void start(Mode mode);
    void finish(QNetworkReply* reply);
    void showOffer(const ReleaseFeed::Release& release);
    void showUpToDate();
    void showError(const QString& reason);
    void updateItem();

    QString runningVersion_;
    QUrl feed_;
    Services services_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    Mode mode_ = Mode::quiet;
    QPointer<QAction> item_;
    QTimer* launchTimer_ = nullptr;
};

} // namespace Quilmo
