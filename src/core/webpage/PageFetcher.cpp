/*
 * Fetches a page in a coroutine and turns the response into a title and description, or into a
 * PageFetchError worded for the user. The loop in fetch sends one request per address and follows
 * redirects itself, so every new address passes the same checks and all requests share one
 * deadline. A successful response goes through summaryOf, which checks the media type, decodes the
 * body and demands a title. The HTTP client is shared between the fetcher and its running
 * coroutines, so cancel() can abort them all at once.
 */
#include "webpage/PageFetcher.h"

#include "http/BrowserLikeRequest.h"
#include "http/HttpClient.h"
#include "transfer/HtmlText.h"

#include <QDeadlineTimer>
#include <QStringDecoder>

namespace lorvan {

namespace {

// The default number format drops trailing zeros: 10000 ms reads "10" and 1500 ms reads "1.5".
QString seconds(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0);
}

QString megabytes(qsizetype bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0));
}

// "text/html; charset=ISO-8859-1" gives "text/html" and "iso-8859-1".
QByteArray mediaTypeOf(const QByteArray &contentType)
{
    return contentType.split(';').first().trimmed().toLower();
}

// The first charset parameter wins, its name in any case and its value without quotes: `text/html;
// Charset="UTF-8"` gives "utf-8". The result is empty when the header names none.
QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).trimmed().replace('"', "").replace('\'', "").toLower();
    }
    return {};
}

bool isHtml(const QByteArray &mediaType)
{
    // No type at all: a browser would look at the bytes, and so does the parser.
    return mediaType.isEmpty() || mediaType == "text/html" || mediaType == "application/xhtml+xml";
}

QString schemeOf(const QString &url)
{
    const qsizetype colon = url.indexOf(u':');
    return colon > 0 ? url.left(colon + 1) : url;
}

// Why the page did not arrive, in words for the user rather than the HTTP library's.
QString plainTransportFailure(TransportError::Cause cause)
{
    using Cause = TransportError::Cause;
    switch (cause) {
    case Cause::Refused:
        return QStringLiteral("The site refused the connection: no web server answers at that address.");
    case Cause::Unreachable:
        return QStringLiteral("The site cannot be reached. Check the address, or whether you are online.");
    case Cause::HostNotFound:
        return QStringLiteral("No site of that name was found. Check the address, or whether you are online.");
    case Cause::Untrusted:
        return QStringLiteral("The site's certificate is not trusted, so Lorvan did not read the page.");
    case Cause::SecureChannel:
        return QStringLiteral("A secure connection to the site could not be set up.");
    case Cause::BrokenOff:
        return QStringLiteral("The site broke off the connection before the page arrived.");
    case Cause::NoAnswer:
        return QStringLiteral("The site closed the connection without answering.");
    case Cause::NotUnderstood:
        return QStringLiteral("The site answered in a way Lorvan cannot read.");
    case Cause::Cancelled:
        return QStringLiteral("The fetch was stopped.");
    case Cause::TimedOut: // has its own text, with the time given
    case Cause::Other:
        break;
    }
    return QStringLiteral("The connection to the site failed.");
}

QString decodePage(const HttpResponse &response)
{
    // The header's charset is only one input: htmlCharset also gets the body, and its answer
    // chooses the decoder.
    const QByteArray charset = htmlCharset(response.body, charsetOf(response.contentType));
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) {
        throw PageFetchError(
            QStringLiteral("The page is written in the character set \"%1\", which Lorvan cannot read.")
                .arg(QString::fromLatin1(charset)));
    }
    // A wrong byte here or there costs a replacement character in the title, not the title.
    return decoder.decode(response.body);
}

// The media type is checked before decoding, so an image is refused for what it is and not for an
// unreadable character set or a missing title.
PageSummary summaryOf(const HttpResponse &response, const PageFetchLimits &limits)
{
    const QByteArray mediaType = mediaTypeOf(response.contentType);
    if (!isHtml(mediaType))
        throw PageFetchError(
            QStringLiteral("That is not an HTML page (it is \"%1\").").arg(QString::fromLatin1(mediaType)));
    PageSummary summary = summarisePage(decodePage(response));
    if (summary.title.isEmpty()) {
        // A body cut at the byte limit may hold its title further on, so the message then claims
        // only what was read.
        if (response.bodyCutShort)
            throw PageFetchError(
                QStringLiteral("The page has no title in its first %1 MB.").arg(megabytes(limits.bytes)));
        throw PageFetchError(QStringLiteral("The page has no title."));
    }
    return summary;
}

} // namespace

PageFetcher::PageFetcher(PageFetchLimits limits)
    : m_limits(limits)
    , m_http(std::make_shared<HttpClient>())
{
}

// Aborts what is still under way. A coroutine holding its own pointer to the client keeps the
// client alive beyond this.
PageFetcher::~PageFetcher()
{
    cancel();
}

void PageFetcher::cancel()
{
    m_http->abortAll();
}

QCoro::Task<PageSummary> PageFetcher::fetch(QString url)
{
    // Copies: a cancelled fetch resumes after its fetcher may be gone.
    const std::shared_ptr<HttpClient> http = m_http;
    const PageFetchLimits limits = m_limits;
    if (!isWebAddress(url))
        throw PageFetchError(QStringLiteral("Only web addresses (http or https) can be fetched."));

    // One deadline covers all requests: with a limit of 10 s, a first answer after 4 s leaves 6 s
    // for the next address.
    const QDeadlineTimer deadline(limits.time);
    for (int redirects = 0;; ++redirects) {
        HttpRequest request = browserLikeRequest(url);
        request.bodyLimit = limits.bytes;
        request.timeout = std::chrono::milliseconds(deadline.remainingTime());
        HttpResponse response;
        try {
            QCoro::Task<HttpResponse> sending = http->send(std::move(request));
            response = co_await sending;
        } catch (const TimeoutError &) {
            throw PageFetchError(QStringLiteral("The page did not answer in %1 s.").arg(seconds(limits.time)));
        } catch (const TransportError &error) {
            throw PageFetchError(plainTransportFailure(error.cause()));
        }

        // A 304 names no new address, so it falls through to the status check below and is
        // reported as a plain status.
        if (response.status >= 300 && response.status < 400 && response.status != 304) {
            if (response.location.isEmpty())
                throw PageFetchError(QStringLiteral("The page redirects without saying where to."));
            if (!isWebAddress(response.location)) {
                throw PageFetchError(
                    QStringLiteral("The page redirects to a \"%1\" address, which Lorvan does not follow.")
                        .arg(schemeOf(response.location)));
            }
            // `redirects` counts those already followed: with a limit of 5, the sixth redirect
            // throws, after six requests at most.
            if (redirects == limits.redirects)
                throw PageFetchError(QStringLiteral("The page redirects more than %1 times.").arg(limits.redirects));
            // Past the deadline remainingTime() is 0. Stopping here gives the timeout message
            // instead of sending one more request with no time left.
            if (deadline.hasExpired())
                throw PageFetchError(QStringLiteral("The page did not answer in %1 s.").arg(seconds(limits.time)));
            url = response.location;
            continue;
        }
        if (response.status < 200 || response.status >= 300)
            throw PageFetchError(QStringLiteral("The page answered with status %1.").arg(response.status));
        co_return summaryOf(response, limits);
    }
}

} // namespace lorvan
