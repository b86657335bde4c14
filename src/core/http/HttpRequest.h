#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

namespace lorvan {

// One HTTP request as the program means it to go on the wire: the URL text is used as
// given, headers are sent in this order with these exact names, and a body is sent only
// when there is one.
struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
    // Reading stops after this many body bytes; the response then says it was cut short.
    std::optional<qsizetype> bodyLimit;
    // The request fails with TimeoutError when it has not ended after this long.
    std::optional<std::chrono::milliseconds> timeout;
};

} // namespace lorvan
