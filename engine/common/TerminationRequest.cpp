#include "TerminationRequest.h"

#include <atomic>

namespace korvinta {
namespace {

// Lock-free, so that a handler may set it whatever the interrupted code was doing.
std::atomic<int> requestedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void TerminationRequest::Request(int signal) noexcept {
    requestedSignal.store(signal == 0 ? -1 : signal);
}

bool TerminationRequest::Requested() noexcept {
    return requestedSignal.load() != 0;
}

int TerminationRequest::Signal() noexcept {
    const int signal = requestedSignal.load();
    return signal < 0 ? 0 : signal;
}

}  // namespace korvinta
