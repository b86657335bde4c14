#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QCoroTask>
#include <QObject>

namespace lorvan {

class CurlMultiDriver;

// Carries requests over libcurl without blocking the event loop. Every request gets a
// connection of its own that is closed afterwards, its path goes out exactly as written
// (no "//" collapsing, no ".." resolution), redirects are not followed and, unless the
// request sets one, no timeout applies, so a request the server never answers simply stays
// pending.
//
// Besides the caller's headers curl adds "Host" and, when there is a body,
// "Content-Length". Its automatic "Accept: */*" and "Expect: 100-continue" are
// suppressed, and it asks for no compression. Proxy settings from the environment are
// ignored: the program talks to the server it was given, directly.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Throws TransportError when the request cannot be sent or its response not read.
    // A request still pending when the client is destroyed never completes.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // Ends every request under way: each throws TransportError from send().
    void abortAll();

private:
    CurlMultiDriver *m_driver = nullptr;
};

} // namespace lorvan
