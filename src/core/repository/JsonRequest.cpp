/*
 * Gives the repository's calls one common way to build a request and to turn a refusal into an
 * exception.
 */
#include "repository/JsonRequest.h"

#include "repository/ResponseText.h"
#include "repository/exceptions/RequestFailure.h"

namespace lorvan {

HttpRequest makeJsonRequest(QByteArray method, QString address, std::optional<QByteArray> body)
{
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(address);
    // A body that is present but empty still gets the charset.
    const QByteArray contentType = body ? "application/json; charset=utf-8" : "application/json";
    request.headers.append({QByteArray("content-type"), contentType});
    request.body = std::move(body);
    return request;
}

void requireSuccess(const HttpResponse &response)
{
    // Other 2xx codes, such as 204, count as failures too.
    if (response.status != 200)
        throw RequestFailure::withStatus(response.status, decodeResponseText(response));
}

} // namespace lorvan
