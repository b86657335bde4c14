#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QObject>
#include <QPointer>

#include <curl/curl.h>

namespace lorvan {

class CurlMultiDriver;

// One request on one curl easy handle, with the buffers curl writes into. The driver
// runs it and reports the outcome through finish(); finished() is then emitted from the
// event loop, never from inside curl.
class CurlTransfer : public QObject {
    Q_OBJECT
public:
    explicit CurlTransfer(const HttpRequest &request); // throws TransportError
    ~CurlTransfer() override;

    CURL *handle() const { return m_easy; }
    void attachTo(CurlMultiDriver *driver) { m_driver = driver; }

    // Called by the driver once the handle has left the multi handle.
    void finish(CURLcode result);
    // Ends the transfer as failed without waiting for curl (its handle is already out).
    void abort();

    // The response, or TransportError with curl's description of what went wrong.
    HttpResponse takeResponse();

signals:
    void finished();

private:
    static size_t appendBody(char *data, size_t size, size_t count, void *self);
    void reserveAnnouncedBody();
    void configure(const HttpRequest &request);
    void setHeaders(const QList<QPair<QByteArray, QByteArray>> &headers);

    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    QByteArray m_requestBody;
    QByteArray m_responseBody;
    qsizetype m_bodyLimit = -1; // none
    bool m_bodyCutShort = false;
    char m_errorText[CURL_ERROR_SIZE] = {};
    CURLcode m_result = CURLE_OK;
    QPointer<CurlMultiDriver> m_driver;
};

} // namespace lorvan
