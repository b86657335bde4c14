#include "linkhealth/LinkProbe.h"

#include "http/BrowserLikeRequest.h"
#include "http/HttpClient.h"
#include "linkhealth/LinkVerdict.h"
#include "linkhealth/RetryAfter.h"

#include <QSet>

namespace lorvan {

namespace {

// Names under "invalid" never resolve (RFC 6761): no resolver is asked, so an offline
// machine or a slow name server does not turn a sure answer into a wait.
bool isReservedInvalidName(const QString &host)
{
    return host == QStringLiteral("invalid") || host.endsWith(QStringLiteral(".invalid"));
}

// One request's outcome: an answer, or the cause of why none came.
struct Exchange {
    std::optional<HttpResponse> response;
    TransportError::Cause failure = TransportError::Cause::Other;
    std::chrono::milliseconds waited{0}; // before the further try
    bool waitRefused = false;            // the server asked for more than we wait
    std::chrono::milliseconds asked{0};
};

QCoro::Task<std::optional<Exchange>> sendOnce(std::shared_ptr<ProbeContext> context, QByteArray method, QString url)
{
    const QString host = HostGate::hostOf(url);
    const bool entered = co_await context->gate->enter(host);
    if (!entered)
        co_return std::nullopt;
    if (context->cancelled) {
        context->gate->leave(host);
        co_return std::nullopt;
    }
    HttpRequest request = browserLikeRequest(url);
    request.method = method;
    request.timeout = context->options.requestTimeout;
    // A GET only stands in for a HEAD the server got wrong: the head is all we read.
    request.bodyLimit = 0;
    Exchange exchange;
    try {
        QCoro::Task<HttpResponse> sending = context->http->send(std::move(request));
        exchange.response = co_await sending;
    } catch (const TransportError &error) {
        exchange.failure = error.cause();
    }
    context->gate->leave(host);
    if (context->cancelled)
        co_return std::nullopt;
    co_return exchange;
}

// A request, and once more after a pause when the first try failed in a passing way.
QCoro::Task<std::optional<Exchange>> send(std::shared_ptr<ProbeContext> context, QByteArray method, QString url)
{
    QCoro::Task<std::optional<Exchange>> trying = sendOnce(context, method, url);
    std::optional<Exchange> first = co_await trying;
    if (!first)
        co_return std::nullopt;
    // A HEAD the server got wrong goes again as a GET, not as the same HEAD.
    const bool passing = first->response
        ? isPassingStatus(first->response->status) && !(method == "HEAD" && mayBeWrongForHead(first->response->status))
        : isPassingFailure(first->failure);
    if (!passing)
        co_return first;
    std::chrono::milliseconds wait = context->options.retryPause;
    if (first->response) {
        if (const auto asked = retryAfterWait(first->response->retryAfter, QDateTime::currentDateTimeUtc())) {
            if (*asked > context->options.longestRetryAfter) {
                first->waitRefused = true;
                first->asked = *asked;
                co_return first;
            }
            wait = *asked;
        }
    }
    // The whole host waits: its other links would only be told the same.
    context->gate->pause(HostGate::hostOf(url), wait);
    QCoro::Task<std::optional<Exchange>> tryingAgain = sendOnce(context, method, url);
    std::optional<Exchange> second = co_await tryingAgain;
    if (second)
        second->waited = wait;
    co_return second;
}

LinkCheck checked(const QString &url, const Verdict &verdict, int status, QList<LinkRedirect> redirects)
{
    LinkCheck check;
    check.url = url;
    check.health = verdict.health;
    check.status = status;
    check.redirects = std::move(redirects);
    check.reason = verdict.reason;
    check.checkedAt = QDateTime::currentDateTimeUtc();
    return check;
}

// Where a failure came after redirects, the user is told where it happened.
Verdict afterRedirects(Verdict verdict, const QList<LinkRedirect> &redirects)
{
    if (!redirects.isEmpty())
        verdict.reason += QStringLiteral(" (at %1, reached by redirect)").arg(redirects.last().to);
    return verdict;
}

} // namespace

QCoro::Task<std::optional<ProbedLink>> probeLink(std::shared_ptr<ProbeContext> context, QString url)
{
    if (!isWebAddress(url))
        co_return ProbedLink{checked(url, notAWebAddressVerdict(), 0, {}), std::nullopt};

    QList<LinkRedirect> redirects;
    QSet<QString> seen{url};
    QString current = url;
    const auto failed = [&](TransportError::Cause cause, const QString &host) {
        const Verdict verdict = failureVerdict(cause, host, context->options.requestTimeout);
        return ProbedLink{checked(url, afterRedirects(verdict, redirects), 0, redirects), cause};
    };
    const auto answered = [&](const Verdict &verdict, int status) {
        return ProbedLink{checked(url, verdict, status, redirects), std::nullopt};
    };
    for (;;) {
        const QString host = HostGate::hostOf(current);
        if (isReservedInvalidName(host))
            co_return failed(TransportError::Cause::HostNotFound, host);
        QCoro::Task<std::optional<Exchange>> heading = send(context, "HEAD", current);
        std::optional<Exchange> exchange = co_await heading;
        if (exchange && exchange->response && mayBeWrongForHead(exchange->response->status)) {
            QCoro::Task<std::optional<Exchange>> getting = send(context, "GET", current);
            exchange = co_await getting;
        }
        if (!exchange)
            co_return std::nullopt;
        if (!exchange->response) {
            context->evidence.noteFailure(current, exchange->failure);
            co_return failed(exchange->failure, host);
        }
        const HttpResponse &response = *exchange->response;
        context->evidence.noteAnswer(url, current, response.status, response.location);
        if (exchange->waitRefused) {
            const Verdict verdict
                = waitTooLongVerdict(response.status, exchange->asked, context->options.longestRetryAfter);
            co_return answered(afterRedirects(verdict, redirects), response.status);
        }
        if (!isRedirect(response.status)) {
            if ((response.status >= 200 && response.status < 300) || response.status == 304) {
                QString movedTo;
                const Verdict verdict = arrivalVerdict(url, redirects, &movedTo);
                ProbedLink probed = answered(verdict, response.status);
                probed.check.finalUrl = movedTo;
                co_return probed;
            }
            co_return answered(afterRedirects(answerVerdict(response.status, exchange->waited), redirects),
                               response.status);
        }

        if (response.location.isEmpty())
            co_return answered(afterRedirects(noLocationVerdict(response.status), redirects), response.status);
        redirects.append(LinkRedirect{current, response.status, response.location});
        if (!isWebAddress(response.location))
            co_return answered(otherSchemeVerdict(response.location), response.status);
        if (seen.contains(response.location))
            co_return answered(loopVerdict(redirects.last()), response.status);
        if (redirects.size() > context->options.redirects)
            co_return answered(tooManyRedirectsVerdict(context->options.redirects), response.status);
        seen.insert(response.location);
        current = response.location;
    }
}

} // namespace lorvan
