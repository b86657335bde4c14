#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace lorvan {

// A request with the JSON content type every call sends; the charset parameter is added
// when there is a body (already compact UTF-8 JSON text).
HttpRequest makeJsonRequest(QByteArray method, QString address, std::optional<QByteArray> body = std::nullopt);

// Throws a RequestFailure carrying the body as plain text, and the status, unless the status is 200.
void requireSuccess(const HttpResponse &response);

} // namespace lorvan
