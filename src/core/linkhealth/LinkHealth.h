#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>

namespace lorvan {

// What a check found out about a link. A link never checked has no result at all.
enum class LinkHealth {
    Ok,      // the page answers (perhaps by way of a temporary redirect)
    Moved,   // it redirects for good to another address that answers
    Gone,    // the site says the page is not there, or the site's name is not known
    Failing, // the site fails to answer, or answers with its own fault
    Unsure,  // the site refused the check: a sign-in, a bot wall, a certificate problem
};

// "OK", "Moved", "Gone", "Failing", "Unsure".
QString healthWord(LinkHealth health);

// One redirect on the way: which address answered with which status, and where it sent us.
struct LinkRedirect {
    QString from;
    int status = 0;
    QString to;

    bool operator==(const LinkRedirect &) const = default;
};

struct LinkCheck {
    QString url; // as given to the check
    LinkHealth health = LinkHealth::Unsure;
    int status = 0;                // of the last answer; 0 when none came
    QString finalUrl;              // for Moved: the address to use instead; empty otherwise
    QList<LinkRedirect> redirects; // every one followed, in order
    QString reason;                // a short sentence for the user
    QDateTime checkedAt;           // in UTC

    bool operator==(const LinkCheck &) const = default;
};

struct LinkCheckOptions {
    std::chrono::milliseconds requestTimeout{10000};
    int redirects = 5;
    int perHost = 2; // requests in flight to one host name
    int inAll = 16;  // requests in flight altogether
    // The wait before the one further try, when the server names none.
    std::chrono::milliseconds retryPause{1000};
    // A server that asks for a longer wait than this is not tried again.
    std::chrono::milliseconds longestRetryAfter{30000};
};

} // namespace lorvan
