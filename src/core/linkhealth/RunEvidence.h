#pragma once

#include "errors/Error.h"
#include "linkhealth/LinkHealth.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lorvan {

// What a run of checks shows of this computer's own network, beside each link's verdict.
// A failure to look a name up, or to reach a site, says something of the site only once the
// run has seen other names looked up, or other sites answer: when none do, the computer is
// offline or its name lookup fails. And where many sites send this computer to one same
// address, that address is the network's sign-in page (a captive portal), not a site's move.
class RunEvidence {
public:
    // Distinct sites redirected to one address before it counts as a sign-in page: two sites
    // may share a home (a company's old names), and a third unrelated one seldom does.
    static constexpr int portalSites = 3;

    // A request of the check of `link` to `url` was answered; `location` is where it sends on.
    void noteAnswer(const QString &link, const QString &url, int status, const QString &location);
    // No answer came to a request to `url`.
    void noteFailure(const QString &url, TransportError::Cause cause);

    // A site answered for itself: not by sending this computer to another site, which a
    // sign-in page would do for every site.
    bool someSiteAnswered() const { return m_someSiteAnswered; }
    // A site's name was looked up (a site given by its address says nothing of that).
    bool someNameLookedUp() const { return m_someNameLookedUp; }

    // Where the hops of this chain that went to another site went, as isPortal compares them.
    static QStringList otherSiteAddresses(const QList<LinkRedirect> &redirects);
    bool isPortal(const QString &address) const;
    // The addresses found to be sign-in pages, in the order they were first redirected to.
    QStringList portals() const;

    // The part of a host name that one owner holds, roughly: its last two labels ("bbc.co.uk"
    // and "news.bbc.co.uk" give "co.uk"; it errs towards one site, never towards many), or
    // the whole of an IP address.
    static QString siteOf(const QString &host);
    // An address as the hops of a sign-in page are compared: scheme, host, port and path,
    // without the query, which such a page fills with the address asked for.
    static QString portalKey(const QString &url);

private:
    bool m_someSiteAnswered = false;
    bool m_someNameLookedUp = false;
    QHash<QString, QSet<QString>> m_sitesSentTo; // by portalKey
    QStringList m_order;
};

} // namespace lorvan
