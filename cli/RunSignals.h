#pragma once

namespace korvinta {

// SIGINT, SIGTERM and SIGHUP during a run, as the window takes them: the files being written are
// all replaced or none (TerminationRequest), their temporary files removed, and the program then
// ends by the signal as it would have. A second signal ends it at once; the next run in that
// folder ends the set. A signal ignored at start stays ignored (nohup).
class RunSignals {
public:
    RunSignals();
    ~RunSignals();
    RunSignals(const RunSignals&) = delete;
    RunSignals& operator=(const RunSignals&) = delete;

    // Ends the program by the signal received during the run, if one was.
    static void EndIfReceived();
};

}  // namespace korvinta
