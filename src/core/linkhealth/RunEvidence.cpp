/*
 * Gathers, over a whole run, signs of whether this computer's own network works and which
 * addresses act as a sign-in page. Each answer or failure is noted as it comes; the two flags only
 * ever turn true and the sets of sites only grow. What the questions return can therefore change
 * until the last note is in: an address becomes a portal only when its third site is noted.
 */
#include "linkhealth/RunEvidence.h"

#include <QHostAddress>
#include <QUrl>

namespace lorvan {

namespace {

bool isAddress(const QString &host)
{
    return !QHostAddress(host).isNull();
}

QString hostOf(const QString &url)
{
    return QUrl(url).host().toLower();
}

// A name was looked up for each of these: they come from a connection attempt or later.
bool followsLookup(TransportError::Cause cause)
{
    using Cause = TransportError::Cause;
    switch (cause) {
    case Cause::Refused:
    case Cause::Unreachable:
    case Cause::Untrusted:
    case Cause::SecureChannel:
    case Cause::BrokenOff:
    case Cause::NoAnswer:
    case Cause::NotUnderstood:
        return true;
    // A time that ran out may have run out in the lookup itself.
    case Cause::HostNotFound:
    case Cause::TimedOut:
    case Cause::Cancelled:
    case Cause::Other:
        break;
    }
    return false;
}

QString resolved(const QString &url, const QString &location)
{
    return QUrl(url).resolved(QUrl(location)).toString();
}

} // namespace

QString RunEvidence::siteOf(const QString &host)
{
    const QString lower = host.toLower();
    if (isAddress(lower))
        return lower;
    const QStringList labels = lower.split(u'.', Qt::SkipEmptyParts);
    return labels.size() <= 2 ? labels.join(u'.') : labels.mid(labels.size() - 2).join(u'.');
}

QString RunEvidence::portalKey(const QString &url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::NormalizePathSegments).toString();
}

void RunEvidence::noteAnswer(const QString &link, const QString &url, int status, const QString &location)
{
    const QString host = hostOf(url);
    if (!isAddress(host))
        m_someNameLookedUp = true;
    const QString ownSite = siteOf(hostOf(link));
    const bool redirect = status >= 300 && status < 400 && !location.isEmpty();
    const QString target = redirect ? resolved(url, location) : QString();
    const bool toAnotherSite = redirect && siteOf(hostOf(target)) != siteOf(host);
    if (siteOf(host) == ownSite && !toAnotherSite)
        m_someSiteAnswered = true;
    if (toAnotherSite) {
        const QString key = portalKey(target);
        // Has to be asked before the line below, where operator[] creates the entry. Sites are
        // kept as a set, so many links of one site count once.
        if (!m_sitesSentTo.contains(key))
            m_order.append(key);
        m_sitesSentTo[key].insert(siteOf(host));
    }
}

void RunEvidence::noteFailure(const QString &url, TransportError::Cause cause)
{
    if (followsLookup(cause) && !isAddress(hostOf(url)))
        m_someNameLookedUp = true;
}

QStringList RunEvidence::otherSiteAddresses(const QList<LinkRedirect> &redirects)
{
    QStringList addresses;
    for (const LinkRedirect &hop : redirects) {
        const QString to = resolved(hop.from, hop.to);
        if (siteOf(hostOf(to)) != siteOf(hostOf(hop.from)))
            addresses.append(portalKey(to));
    }
    return addresses;
}

// Expects an address already in the form portalKey gives. An unknown one yields an empty set and
// so false.
bool RunEvidence::isPortal(const QString &address) const
{
    return m_sitesSentTo.value(address).size() >= portalSites;
}

QStringList RunEvidence::portals() const
{
    QStringList found;
    // A QHash has no dependable order, so the list of first sightings sets it.
    for (const QString &address : m_order) {
        if (isPortal(address))
            found.append(address);
    }
    return found;
}

} // namespace lorvan
