#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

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

    QString baseUrl() const;                       // "http://127.0.0.1:<port>"
    int faults() const { return m_faults.load(); } // requests answered or reset by the proxy

private:
    void serve();
    void handle(int connection);

    int m_serverPort;
    Rule m_rule;
    int m_listener = -1;
    int m_wakeUp[2] = {-1, -1};
    int m_port = 0;
    int m_entryCreations = 0;
    std::atomic<int> m_faults{0};
    std::thread m_thread;
};

} // namespace lorvan::test
