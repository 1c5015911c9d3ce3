/*
 * Carries SIGTERM and SIGINT out of the signal handler into Qt's event loop over a socket pair.
 * onSignal() writes one byte to the first end, which wakes the notifier on the second; its lambda
 * reads the byte and emits quitRequested().
 */
#include "process/QuitSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {
// Global because a signal handler gets no object to work on; -1 marks an end that is not open.
int pipeEnds[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: one byte to the main loop.
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
}
} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(pipeEnds[1], &byte, 1);
        emit quitRequested();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Default handling comes back before the descriptors close, so a later signal does not write
    // to a closed one.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (notifier_)
        notifier_->setEnabled(false);
    for (int& fd : pipeEnds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace Platform
