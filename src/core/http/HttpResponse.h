#pragma once

#include <QByteArray>
#include <QString>

namespace lorvan {

// What came back: the status code, the content type header as sent (empty when there
// was none) and the body bytes, read whole unless the request set a limit (a limit of 0
// ends the transfer once the head has arrived).
struct HttpResponse {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    bool bodyCutShort = false; // the request's body limit was reached
    // A redirect's target as an absolute URL (relative ones resolved against the request's);
    // empty when the answer names none.
    QString location;
    // The Retry-After header as sent (seconds, or an HTTP date); empty when there was none.
    QByteArray retryAfter;
};

} // namespace lorvan
