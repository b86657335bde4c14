#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <chrono>
#include <memory>

namespace lorvan {

class NetworkWatch;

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
    // What the platform says of this computer's network; its own watch when none is given.
    std::shared_ptr<NetworkWatch> network;
};

// How a run of checks ended, beside each link's result.
struct LinkRunEnd {
    // Why the run stopped before its end (a cancel aside): this computer seemed offline, or
    // its platform says it is behind a network sign-in page.
    enum class Stop { None, Offline, BehindPortal };
    Stop stop = Stop::None;
    // Links that failed in a way this computer's own network may cause (a name not known, no
    // connection), while the run showed no sign that its network works: not judged.
    QStringList unjudged;
    // Addresses many sites sent this computer to: a network sign-in page (see RunEvidence).
    QStringList portals;
};

} // namespace lorvan
