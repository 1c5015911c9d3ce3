#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Platform {

// How one running copy and a new start talk on the session bus: the running copy's version,
// images handed over to it, and its quit asked for by a newer version.
class InstanceChannel {
public:
    virtual ~InstanceChannel() = default;
    // Takes the program's bus name. True when it is ours now; false while another copy has it.
    virtual bool claimName() = 0;
    // The version of the copy that owns the name; absent when none answers in time.
    virtual std::optional<QString> peerVersion(int timeoutMs) = 0;
    // Hands image paths (absolute) to the owner; false when it did not take them in time.
    virtual bool handOver(const QStringList& paths, int timeoutMs) = 0;
    enum class QuitAnswer { quitting, cancelled, noAnswer };
    // Asks the owner to quit the polite way; it answers once its user has decided.
    virtual QuitAnswer askToQuit(int timeoutMs) = 0;
    // Waits, running the event loop, until no copy owns the name.
    virtual bool waitForNameFree(int timeoutMs) = 0;
};

// The serving side, exported before the name is taken, so a caller never finds the name
// without its methods.
struct InstanceHandlers {
    QString version;
    // Absolute paths of regular files, at most kMaxPaths; each is only ever decoded as an image.
    std::function<void(const QStringList& paths)> openImages;
    // Runs the program's own quit decision; `answer(true)` when it goes on to quit.
    std::function<void(std::function<void(bool willQuit)> answer)> quitForNewerCopy;
};

class DBusInstanceChannel final : public InstanceChannel {
public:
    static constexpr int kMaxPaths = 100;
    // Exports the instance methods on `owner`'s behalf.
    static bool exportHandlers(QObject* owner, InstanceHandlers handlers);
    // The paths a caller may hand over: absolute, at most kMaxPaths; others are dropped.
    static QStringList acceptablePaths(const QStringList& paths);

    bool claimName() override;
    std::optional<QString> peerVersion(int timeoutMs) override;
    bool handOver(const QStringList& paths, int timeoutMs) override;
    QuitAnswer askToQuit(int timeoutMs) override;
    bool waitForNameFree(int timeoutMs) override;
};

} // namespace Platform
