#pragma once

namespace korvinta {

// A request to end the program, made from a signal handler: a run that sees it before its files
// replace the old ones stops and leaves everything as it was; once replacing has begun, it ends
// the set first.
class TerminationRequest {
public:
    // Safe to call from a signal handler; `signal` is the one to end with afterwards.
    static void Request(int signal) noexcept;
    static bool Requested() noexcept;
    // The signal of the request, 0 when there was none.
    static int Signal() noexcept;
};

}  // namespace korvinta
