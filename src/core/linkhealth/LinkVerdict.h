#pragma once

#include "errors/Error.h"
#include "linkhealth/LinkHealth.h"

#include <QString>

#include <chrono>

namespace lorvan {

// The class a link falls into and the sentence that tells the user why.
struct Verdict {
    LinkHealth health;
    QString reason;
};

// A final answer that is no redirect (statuses from 200 up), after any further try.
// `waited` is what a 429 was given before its further try.
Verdict answerVerdict(int status, std::chrono::milliseconds waited = {});
// A page reached through redirects (or none): OK, or Moved when the chain starts with
// permanent ones.
Verdict arrivalVerdict(const QString &url, const QList<LinkRedirect> &redirects, QString *movedTo);
// No answer came: the connection or the name failed, or the time ran out.
Verdict failureVerdict(TransportError::Cause cause, const QString &host, std::chrono::milliseconds timeout);

Verdict loopVerdict(const LinkRedirect &last);
Verdict tooManyRedirectsVerdict(int limit);
Verdict otherSchemeVerdict(const QString &location);
Verdict noLocationVerdict(int status);
Verdict notAWebAddressVerdict();
// The link was sent to `address`, where many sites sent this computer: a network sign-in page.
Verdict portalVerdict(const QString &address);
// The server asked for a longer wait than we give it, so it was not asked again.
Verdict waitTooLongVerdict(int status, std::chrono::milliseconds asked, std::chrono::milliseconds longest);

bool isRedirect(int status);
bool isPermanentRedirect(int status);
// A server that answers HEAD with one of these may still give the page to GET.
bool mayBeWrongForHead(int status);
// Worth one further try: the server may be busy or the network may hiccup.
bool isPassingStatus(int status);
bool isPassingFailure(TransportError::Cause cause);

} // namespace lorvan
