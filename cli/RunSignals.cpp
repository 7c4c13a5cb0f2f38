#include "RunSignals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "TerminationRequest.h"

namespace korvinta {
namespace {

#ifdef _WIN32
constexpr int kSignals[] = {SIGINT, SIGTERM};
#else
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

extern "C" void OnSignal(int signal) {
    TerminationRequest::Request(signal);
#ifdef _WIN32
    std::signal(signal, SIG_DFL);  // the second one ends the program at once
#endif
}

#ifndef _WIN32
struct sigaction previous[kSignalCount];
bool installed[kSignalCount] = {};
#endif

}  // namespace

RunSignals::RunSignals() {
#ifdef _WIN32
    for (const int signal : kSignals) std::signal(signal, OnSignal);
#else
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Calls go on after the handler: the run itself looks at the request between its steps.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
        if (previous[i].sa_handler == SIG_IGN) continue;
        installed[i] = sigaction(kSignals[i], &action, nullptr) == 0;
    }
#endif
}

RunSignals::~RunSignals() {
#ifndef _WIN32
    for (int i = 0; i < kSignalCount; ++i) {
        if (installed[i]) sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
#endif
}

void RunSignals::EndIfReceived() {
    const int signal = TerminationRequest::Signal();
    if (signal == 0) return;
    std::cout.flush();
    std::cerr.flush();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // where the signal does not end a program by itself
}

}  // namespace korvinta
