#pragma once

#include "LoopbackListener.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace lorvan::test {

// Stands between the program and a real lorvan-server on 127.0.0.1 and breaks chosen
// requests: answers them itself with 500 or 401, or resets the connection before anything
// reaches the server. The others go to the server and its answers come back unchanged.
// Connections are served one after another, in the order they arrive, on a thread of its own.
class FaultProxy {
public:
    enum class Action { Forward, Answer500, Answer401, Reset };

    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray body;
        int entryCreation = 0; // 1 for the first POST /api/entries, 2 for the second, ...; 0 otherwise
    };

    using Rule = std::function<Action(const Request &)>; // called on the proxy's thread

    FaultProxy(int serverPort, Rule rule);
    ~FaultProxy();

    FaultProxy(const FaultProxy &) = delete;
    FaultProxy &operator=(const FaultProxy &) = delete;

    QString baseUrl() const { return m_listener.baseUrl(); }
    int faults() const { return m_faults.load(); } // requests answered or reset by the proxy

private:
    void handle(int connection);

    int m_serverPort;
    Rule m_rule;
    int m_entryCreations = 0;
    std::atomic<int> m_faults{0};
    // Last: its thread stops before the members it uses go.
    LoopbackListener m_listener{[this](int connection) {
        handle(connection);
        return false;
    }};
};

} // namespace lorvan::test
