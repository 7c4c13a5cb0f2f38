#include "TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <unistd.h>

using namespace korvinta;

namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// The notifier needs an event loop; kept for the whole run, as a program's is.
void NeedApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

std::set<int> OpenDescriptors() {
    std::set<int> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        descriptors.insert(std::stoi(entry.path().filename().string()));
    // Less the listing's own, closed by now.
    std::erase_if(descriptors, [](int descriptor) { return ::fcntl(descriptor, F_GETFD) < 0; });
    return descriptors;
}

}  // namespace

// The handler runs between any two instructions of the program: it must neither block nor leave
// errno changed, however many signals come before the window reads them.
TEST(TerminationSignalsTest, AFloodOfSignalsNeitherBlocksNorChangesErrno) {
    NeedApplication();
    int calls = 0;
    {
        TerminationSignals handlers([&] { ++calls; });
        for (int i = 0; i < 20000; ++i) {
            errno = EDOM;
            std::raise(SIGTERM);
            ASSERT_EQ(errno, EDOM) << "after signal " << i;
        }
        QCoreApplication::processEvents();
        EXPECT_GE(calls, 1);
    }
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
}

TEST(TerminationSignalsTest, KeepsIgnoredSignalsIgnoredAndRestoresTheRestWhenGone) {
    NeedApplication();
    std::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    const std::set<int> before = OpenDescriptors();
    {
        TerminationSignals handlers([] {});
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_NE(HandlerOf(SIGINT), SIG_DFL);
        // Its sockets never block and never pass to a program started from the window.
        int sockets = 0;
        for (const int descriptor : OpenDescriptors()) {
            if (before.count(descriptor)) continue;
            ++sockets;
            EXPECT_TRUE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC);
            EXPECT_TRUE(::fcntl(descriptor, F_GETFL) & O_NONBLOCK);
        }
        EXPECT_EQ(sockets, 2);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(OpenDescriptors(), before);
    std::signal(SIGHUP, SIG_DFL);
}
