#pragma once

#include <QByteArray>

namespace lorvan {

// What came back: the status code, the content type header as sent (empty when there
// was none) and the body bytes, read whole.
struct HttpResponse {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

} // namespace lorvan
