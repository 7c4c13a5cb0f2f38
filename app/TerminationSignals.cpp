#include "TerminationSignals.h"

#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace korvinta {

#ifdef Q_OS_UNIX
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The handler may only write to a descriptor; the notifier reads it on the window's thread.
int signalSockets[2] = {-1, -1};
struct sigaction previous[kSignalCount];
bool installed[kSignalCount] = {};

void OnSignal(int) {
    // The interrupted code may be about to read errno; a full socket only drops a repeat.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

// Neither end blocks (a flood of signals must not stop the handler) nor passes to a program
// started from the window.
bool MakeSocketPair() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) return false;
    for (const int socket : signalSockets) {
        if (::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK) != 0 ||
            ::fcntl(socket, F_SETFD, FD_CLOEXEC) != 0)
            return false;
    }
    return true;
}

void CloseSocketPair() {
    for (int& socket : signalSockets) {
        if (socket >= 0) ::close(socket);
        socket = -1;
    }
}

}  // namespace
#endif

TerminationSignals::TerminationSignals(std::function<void()> received, QObject* parent)
    : QObject(parent), received_(std::move(received)) {
#ifdef Q_OS_UNIX
    if (!MakeSocketPair()) {
        CloseSocketPair();
        return;
    }
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
        }
        received_();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
        if (previous[i].sa_handler == SIG_IGN) continue;  // nohup asked to survive a hang-up
        installed[i] = sigaction(kSignals[i], &action, nullptr) == 0;
    }
#endif
}

TerminationSignals::~TerminationSignals() {
#ifdef Q_OS_UNIX
    // Once the window has gone, a signal ends the program as it would any other.
    for (int i = 0; i < kSignalCount; ++i) {
        if (installed[i]) sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
    delete notifier_;
    CloseSocketPair();
#endif
}

}  // namespace korvinta
