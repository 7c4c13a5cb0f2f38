#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace korvinta {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the window's thread, so that a logout, a kill
// or Ctrl+C in a terminal closes the window the ordinary way and its settings are saved. A signal
// ignored at start stays ignored (nohup); the handlers that stood before come back when this
// object goes. Does nothing where there are no such signals.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> received, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> received_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace korvinta
