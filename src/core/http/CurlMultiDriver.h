#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>

#include <curl/curl.h>

#include <unordered_map>

class QSocketNotifier;

namespace lorvan {

class CurlTransfer;

// Runs curl transfers from the Qt event loop: curl tells which sockets to watch and when
// to wake it up; socket notifiers and one single-shot timer hand the events back to
// curl_multi_socket_action. No thread is involved, so a transfer that never ends costs
// one idle socket and nothing else.
class CurlMultiDriver : public QObject {
    Q_OBJECT
public:
    explicit CurlMultiDriver(QObject *parent = nullptr);
    ~CurlMultiDriver() override;

    void start(CurlTransfer *transfer); // throws TransportError
    // A transfer destroyed before it finished leaves the multi handle.
    void abandon(CurlTransfer *transfer);
    // Ends every running transfer as cancelled.
    void abortAll();

private:
    struct SocketWatch {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    static int onSocketUpdate(CURL *easy, curl_socket_t socket, int what, void *self, void *socketData);
    static int onTimerUpdate(CURLM *multi, long timeoutMs, void *self);

    void watchSocket(curl_socket_t socket, int what);
    void forgetSocket(curl_socket_t socket);
    void act(curl_socket_t socket, int events);
    void collectFinished();

    CURLM *m_multi;
    QTimer m_timer;
    std::unordered_map<curl_socket_t, SocketWatch> m_sockets;
    QSet<CurlTransfer *> m_running;
};

} // namespace lorvan
