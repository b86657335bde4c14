/*
 * Turns what a link check met, be it an HTTP status, a chain of redirects or a transport failure,
 * into a LinkHealth and the sentence shown to the user. probeLink steers by the yes-or-no tests:
 * they decide whether a request goes again, whether HEAD gives way to GET and whether an answer is
 * followed as a redirect. Once the chain ends, it takes the verdict that fits the way it ended.
 * Nothing here keeps state, so equal input gives an equal verdict.
 */
#include "linkhealth/LinkVerdict.h"

namespace lorvan {

namespace {

// Dividing as a double keeps the fraction: 1500 ms reads "1.5", and 10000 ms reads "10".
QString seconds(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0);
}

// The colon stays, so "mailto:someone" gives "mailto:". Without a colon, or with one in first
// place, there is no scheme to cut out and the whole text comes back.
QString schemeOf(const QString &url)
{
    const qsizetype colon = url.indexOf(u':');
    return colon > 0 ? url.left(colon + 1) : url;
}

} // namespace

// 304 is left out because it sends nobody elsewhere: probeLink counts it as the page being there.
// A 3xx without a location still passes here and ends in noLocationVerdict.
bool isRedirect(int status)
{
    return status >= 300 && status < 400 && status != 304;
}

// Other redirects, such as 302 or 307, count as temporary and end the permanent start of a chain
// in arrivalVerdict.
bool isPermanentRedirect(int status)
{
    return status == 301 || status == 308;
}

// 501 is both in this list and a passing status, so send() checks the two together: a 501 to HEAD
// goes straight on to GET, while a 501 to GET gets the further try.
bool mayBeWrongForHead(int status)
{
    return status == 405 || status == 501 || status == 404 || status == 403;
}

bool isPassingStatus(int status)
{
    return status == 429 || (status >= 500 && status < 600);
}

bool isPassingFailure(TransportError::Cause cause)
{
    using Cause = TransportError::Cause;
    // There is no default label, so a compiler that warns about enum switches can point at a cause
    // added later. Until it is listed, such a cause gets no further try.
    switch (cause) {
    case Cause::Refused:
    case Cause::Unreachable:
    case Cause::TimedOut:
    case Cause::BrokenOff:
    case Cause::NoAnswer:
    case Cause::Other:
        return true;
    // A name the resolver does not know, a certificate and an answer we cannot read stay so.
    case Cause::HostNotFound:
    case Cause::Untrusted:
    case Cause::SecureChannel:
    case Cause::NotUnderstood:
    case Cause::Cancelled:
        break;
    }
    return false;
}

// probeLink sends 2xx and 304 to arrivalVerdict, which knows the redirects, so from there only the
// other statuses arrive here.
Verdict answerVerdict(int status, std::chrono::milliseconds waited)
{
    const QString answered = QStringLiteral("The server answered %1").arg(status);
    if ((status >= 200 && status < 300) || status == 304)
        return {LinkHealth::Ok, answered + QStringLiteral(": the page is there.")};
    // Single statuses must come before the ranges below: as plain 4xx answers, 404 and 410 would
    // turn from Gone into Unsure.
    switch (status) {
    case 404:
        return {LinkHealth::Gone, answered + QStringLiteral(": the page is gone.")};
    case 410:
        return {LinkHealth::Gone, answered + QStringLiteral(": the page was removed for good.")};
    case 401:
        return {LinkHealth::Unsure, answered + QStringLiteral(": the page asks for a sign-in, so it was not checked.")};
    case 403:
        return {LinkHealth::Unsure, answered + QStringLiteral(": the site refused the check.")};
    case 429:
        // The wait is zero when Retry-After was 0 or a date already past; the second sentence then
        // avoids "after waiting 0 s".
        return {LinkHealth::Unsure,
                waited.count() > 0
                    ? answered + QStringLiteral(": too many requests, even after waiting %1 s.").arg(seconds(waited))
                    : answered + QStringLiteral(": too many requests, even when asked again.")};
    default:
        break;
    }
    if (status >= 500 && status < 600)
        return {LinkHealth::Failing, answered + QStringLiteral(" twice: the site is failing.")};
    if (status >= 400 && status < 500)
        return {LinkHealth::Unsure, answered + QStringLiteral(": the site would not show the page.")};
    return {LinkHealth::Unsure, answered + QStringLiteral(", which says nothing about the page.")};
}

// Writes `movedTo` only for a Moved verdict, so the caller passes a valid pointer to an empty
// string. With 301 to A and then 302 to B, `permanent` stops at 1: the link moved to A, which
// sends on to B. With 302 to A and then 301 to B it stays 0, and the link is OK although a
// permanent redirect follows.
Verdict arrivalVerdict(const QString &url, const QList<LinkRedirect> &redirects, QString *movedTo)
{
    // The permanent redirects at the start of the chain say where the link now lives; a
    // temporary one after them is the site's business of the day.
    QString newAddress;
    qsizetype permanent = 0;
    while (permanent < redirects.size() && isPermanentRedirect(redirects.at(permanent).status))
        newAddress = redirects.at(permanent++).to;
    const QString end = redirects.isEmpty() ? url : redirects.last().to;
    // A chain whose permanent part leads back to the link itself is no move, so it falls through
    // to OK.
    if (permanent > 0 && newAddress != url) {
        *movedTo = newAddress;
        if (permanent == redirects.size())
            return {LinkHealth::Moved, QStringLiteral("Moved for good to %1").arg(newAddress)};
        // Both addresses go into one arg() call, which fills the places in a single pass. Chained
        // calls could take a "%2F" inside the first address for the place of the second.
        return {LinkHealth::Moved,
                QStringLiteral("Moved for good to %1, which sends on for now to %2").arg(newAddress, end)};
    }
    if (redirects.isEmpty())
        return {LinkHealth::Ok, QStringLiteral("The page is there.")};
    return {LinkHealth::Ok, QStringLiteral("The page is there, by way of a temporary redirect to %1").arg(end)};
}

// Gone is kept for a name that is not known; certificate and secure channel trouble is Unsure, as
// the page itself was never seen. probeLink returns the cause beside this verdict, because a fault
// of this computer's own network can look the same.
Verdict failureVerdict(TransportError::Cause cause, const QString &host, std::chrono::milliseconds timeout)
{
    using Cause = TransportError::Cause;
    switch (cause) {
    case Cause::HostNotFound:
        return {LinkHealth::Gone, QStringLiteral("The name %1 is not known.").arg(host)};
    case Cause::Refused:
        return {LinkHealth::Failing,
                QStringLiteral("%1 refused the connection: no web server answers there.").arg(host)};
    case Cause::Unreachable:
        return {LinkHealth::Failing, QStringLiteral("%1 cannot be reached.").arg(host)};
    case Cause::TimedOut:
        return {LinkHealth::Failing, QStringLiteral("%1 did not answer within %2 s.").arg(host, seconds(timeout))};
    case Cause::BrokenOff:
        return {LinkHealth::Failing, QStringLiteral("%1 broke off the connection (reset).").arg(host)};
    case Cause::NoAnswer:
        return {LinkHealth::Failing, QStringLiteral("%1 closed the connection without answering.").arg(host)};
    case Cause::NotUnderstood:
        return {LinkHealth::Failing, QStringLiteral("%1 answered in a way that is not HTTP.").arg(host)};
    case Cause::Untrusted:
        return {LinkHealth::Unsure,
                QStringLiteral("The certificate of %1 is not trusted, so the page was not checked.").arg(host)};
    case Cause::SecureChannel:
        return {LinkHealth::Unsure, QStringLiteral("A secure connection to %1 could not be set up.").arg(host)};
    case Cause::Cancelled:
    case Cause::Other:
        break;
    }
    return {LinkHealth::Failing, QStringLiteral("The connection to %1 failed.").arg(host)};
}

Verdict loopVerdict(const LinkRedirect &last)
{
    // probeLink appends the closing redirect before it asks for this verdict, so `last` is the hop
    // that came back to an address already seen.
    return {LinkHealth::Failing,
            QStringLiteral("The address redirects in a loop: %1 leads back to %2").arg(last.from, last.to)};
}

Verdict tooManyRedirectsVerdict(int limit)
{
    // With a limit of 5, five redirects are followed and the sixth brings this verdict.
    return {LinkHealth::Failing, QStringLiteral("The address redirects more than %1 times.").arg(limit)};
}

Verdict otherSchemeVerdict(const QString &location)
{
    return {
        LinkHealth::Failing,
        QStringLiteral("The address redirects to a \"%1\" address, which is not followed.").arg(schemeOf(location))};
}

Verdict noLocationVerdict(int status)
{
    return {LinkHealth::Failing, QStringLiteral("The server answered %1 but did not say where to go.").arg(status)};
}

Verdict notAWebAddressVerdict()
{
    // Given before any request is made, hence Unsure: nothing was learned about the link. A web
    // address that redirects to another scheme is Failing instead.
    return {LinkHealth::Unsure, QStringLiteral("Only web addresses (http or https) are checked.")};
}

Verdict portalVerdict(const QString &address)
{
    return {LinkHealth::Unsure,
            QStringLiteral("Many sites sent this computer to the same address (%1): a network "
                           "sign-in page, not the site's own move.")
                .arg(address)};
}

Verdict waitTooLongVerdict(int status, std::chrono::milliseconds asked, std::chrono::milliseconds longest)
{
    // Only 429 and 5xx get this far, and the split matches answerVerdict, so a link gets the same
    // health whether or not it was asked again. A 503 asking for 120 s against a longest wait of
    // 30 s is Failing.
    const LinkHealth health = status == 429 ? LinkHealth::Unsure : LinkHealth::Failing;
    return {health,
            QStringLiteral("The server answered %1 and asked to wait %2 s; Lorvan waits at most %3 s.")
                .arg(QString::number(status), seconds(asked), seconds(longest))};
}

} // namespace lorvan
