#include "http/CurlTransfer.h"

#include "errors/Error.h"
#include "http/CurlLibrary.h"
#include "http/CurlMultiDriver.h"

#include <algorithm>
#include <cerrno>

namespace lorvan {

namespace {

bool hasHeader(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TransportError::Cause transportCause(CURLcode result, int osError)
{
    using Cause = TransportError::Cause;
    switch (result) {
    case CURLE_COULDNT_CONNECT:
        return osError == ECONNREFUSED ? Cause::Refused : Cause::Unreachable;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Cause::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT:
        return Cause::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
        return Cause::Untrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return Cause::SecureChannel;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return Cause::BrokenOff;
    case CURLE_GOT_NOTHING:
        return Cause::NoAnswer;
    // An answer in HTTP/0.9 (no status line at all) is refused as an unsupported protocol.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        return Cause::NotUnderstood;
    default:
        return Cause::Other;
    }
}

} // namespace

CurlTransfer::CurlTransfer(const HttpRequest &request)
    : m_easy(curl().easy_init())
{
    if (!m_easy)
        throw TransportError(QStringLiteral("Could not prepare the request: the HTTP library is out of resources."));
    try {
        configure(request);
    } catch (...) {
        curl().easy_cleanup(m_easy);
        curl().slist_free_all(m_headers);
        throw;
    }
}

CurlTransfer::~CurlTransfer()
{
    if (m_driver)
        m_driver->abandon(this);
    curl().easy_cleanup(m_easy);
    curl().slist_free_all(m_headers);
}

void CurlTransfer::configure(const HttpRequest &request)
{
    curl().easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    curl().easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
    curl().easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(m_easy, CURLOPT_URL, request.url.toUtf8().constData());
    // The address goes out exactly as the caller wrote it, on a connection of its own.
    curl().easy_setopt(m_easy, CURLOPT_PATH_AS_IS, 1L);
    curl().easy_setopt(m_easy, CURLOPT_FRESH_CONNECT, 1L);
    curl().easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
    curl().easy_setopt(m_easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl().easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    // A server address typed by the user must not turn into a local file read or a mail
    // session, and an environment proxy must not see the bearer token.
    curl().easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(m_easy, CURLOPT_PROXY, "");
    curl().easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::appendBody);
    curl().easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    if (request.bodyLimit)
        m_bodyLimit = *request.bodyLimit;
    if (request.timeout)
        curl().easy_setopt(m_easy, CURLOPT_TIMEOUT_MS,
                           long(std::max<std::chrono::milliseconds::rep>(1, request.timeout->count())));

    const QByteArray method = request.method.toUpper();
    if (request.body) {
        // curl keeps only a pointer to the body, so it lives as long as this transfer.
        m_requestBody = *request.body;
        curl().easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_requestBody.size()));
        curl().easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_requestBody.constData());
        if (method != "POST")
            curl().easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, method.constData());
    } else if (method == "POST") {
        curl().easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
        curl().easy_setopt(m_easy, CURLOPT_POSTFIELDS, "");
    } else if (method == "GET") {
        curl().easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Told as a custom method, curl would wait for the body a HEAD answer only announces.
        curl().easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    } else {
        curl().easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    setHeaders(request.headers);
}

void CurlTransfer::setHeaders(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    auto append = [this](const QByteArray &line) {
        if (curl_slist *grown = curl().slist_append(m_headers, line.constData()))
            m_headers = grown;
        else
            throw TransportError(
                QStringLiteral("Could not prepare the request: the HTTP library is out of resources."));
    };
    for (const auto &[name, value] : headers) {
        // A line break would end the header early and start another one of someone
        // else's choosing.
        const auto breaksTheLine
            = [](const QByteArray &text) { return text.contains('\r') || text.contains('\n') || text.contains('\0'); };
        if (breaksTheLine(name) || breaksTheLine(value))
            throw TransportError(
                QStringLiteral("Could not prepare the request: the header \"%1\" contains a line break.")
                    .arg(QString::fromLatin1(name)));
        // "name:" alone would tell curl to drop the header; "name;" sends it empty.
        append(value.isEmpty() ? name + ';' : name + ": " + value);
    }
    // curl's own additions that nobody asked for: the 100-continue round trip only delays
    // larger bodies, and "Accept: */*" says nothing.
    if (!hasHeader(headers, "Expect"))
        append("Expect:");
    if (!hasHeader(headers, "Accept"))
        append("Accept:");
    curl().easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
}

size_t CurlTransfer::appendBody(char *data, size_t size, size_t count, void *self)
{
    auto *transfer = static_cast<CurlTransfer *>(self);
    if (transfer->m_responseBody.isEmpty())
        transfer->reserveAnnouncedBody();
    qsizetype length = qsizetype(size * count);
    if (transfer->m_bodyLimit >= 0 && transfer->m_responseBody.size() + length > transfer->m_bodyLimit) {
        // Keep what fits and tell curl to stop: anything but the full count ends the transfer.
        length = transfer->m_bodyLimit - transfer->m_responseBody.size();
        transfer->m_responseBody.append(data, length);
        transfer->m_bodyCutShort = true;
        return 0;
    }
    transfer->m_responseBody.append(data, length);
    return size * count;
}

void CurlTransfer::reserveAnnouncedBody()
{
    // A list of entries can be tens of megabytes; growing into it step by step copies and
    // touches the memory several times over. The announcement is only trusted up to a
    // limit, so a server cannot make us set aside gigabytes it never sends.
    constexpr curl_off_t trustedLimit = 256 * 1024 * 1024;
    curl_off_t announced = -1;
    if (curl().easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
        m_responseBody.reserve(
            qsizetype(std::min({announced, trustedLimit, curl_off_t(m_bodyLimit >= 0 ? m_bodyLimit : trustedLimit)})));
}

void CurlTransfer::finish(CURLcode result)
{
    // Stopping at the body limit is how the caller wanted it to end.
    m_result = result == CURLE_WRITE_ERROR && m_bodyCutShort ? CURLE_OK : result;
    m_driver = nullptr;
    // Queued, so that whoever waits resumes from the event loop and not from inside the
    // driver's bookkeeping. The call is dropped if this transfer is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { emit finished(); }, Qt::QueuedConnection);
}

void CurlTransfer::abort()
{
    finish(CURLE_ABORTED_BY_CALLBACK);
}

HttpResponse CurlTransfer::takeResponse()
{
    if (m_result == CURLE_OPERATION_TIMEDOUT)
        throw TimeoutError(QStringLiteral("The request to the server did not end in time."));
    if (m_result == CURLE_ABORTED_BY_CALLBACK)
        throw TransportError(QStringLiteral("The request was cancelled."), TransportError::Cause::Cancelled);
    if (m_result != CURLE_OK) {
        const QString detail = m_errorText[0] != '\0' ? QString::fromUtf8(m_errorText)
                                                      : QString::fromUtf8(curl().easy_strerror(m_result));
        long osError = 0;
        curl().easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osError);
        throw TransportError(QStringLiteral("The request to the server failed: ") + detail,
                             transportCause(m_result, int(osError)));
    }
    HttpResponse response;
    long status = 0;
    curl().easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    const char *contentType = nullptr;
    curl().easy_getinfo(m_easy, CURLINFO_CONTENT_TYPE, &contentType);
    response.contentType = QByteArray(contentType);
    const char *location = nullptr;
    if (curl().easy_getinfo(m_easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        response.location = QString::fromUtf8(location);
    curl_header *retryAfter = nullptr;
    if (curl().easy_header(m_easy, "Retry-After", 0, CURLH_HEADER, -1, &retryAfter) == CURLHE_OK && retryAfter)
        response.retryAfter = QByteArray(retryAfter->value).trimmed();
    response.bodyCutShort = m_bodyCutShort;
    response.body = std::move(m_responseBody);
    m_responseBody.clear();
    return response;
}

} // namespace lorvan
