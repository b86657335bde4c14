/*
 * Joins entries to check results through numbered links: a row leads to its link, the link to its
 * latest result, and the result's class to a group. The constructor does the costly part,
 * normalising each entry's URL, and keeps that in Links. withResults() copies Data but shares
 * Links, points the affected links at the newer results and groups the rows again. Data is not
 * changed once an index holds it, so copies of an index can share it.
 */
#include "LinkHealthIndex.h"

#include "domain/UrlNormalisation.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorvan {

// The list's distinct links, by their normalised URL: made once per list, shared by every
// index taken from it with newer results.
struct LinkHealthIndex::Links {
    // Link numbers run from 0 in order of first appearance and index both hostOf and
    // Data::resultOfLink.
    std::unordered_map<std::string, int> byUrl;
    QList<int> ofRow;  // each row's link
    QList<int> hostOf; // each link's host, numbered
};

struct LinkHealthIndex::Data {
    QList<Entry> entries; // shared with the list the index was built for
    std::shared_ptr<const Links> links;
    // May also hold results that newer ones have replaced; only those resultOfLink points at
    // count.
    QList<StoredLinkHealth> results;
    QList<int> resultOfLink; // -1 when never checked
    QList<Group> groupOfRow;
    QList<int> viewRows;

    // Fills groupOfRow and viewRows from the other fields, so it must run after links, results and
    // resultOfLink are set.
    void group();
};

namespace {

LinkHealthIndex::Group groupOfClass(StoredLinkClass linkClass)
{
    switch (linkClass) {
    case StoredLinkClass::Ok:
        return LinkHealthIndex::Group::Ok;
    case StoredLinkClass::Moved:
        return LinkHealthIndex::Group::Moved;
    case StoredLinkClass::Gone:
    case StoredLinkClass::Failing:
        return LinkHealthIndex::Group::Broken;
    case StoredLinkClass::Unsure:
        return LinkHealthIndex::Group::Unsure;
    }
    // Reached only by a value outside the enumerators, which counts as not checked.
    return LinkHealthIndex::Group::NotChecked;
}

// The host of a normalised URL as the politeness limits count it: between "//" and the path,
// without a user name or a port.
std::string_view hostOfUrl(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t user = authority.rfind('@'); user != std::string_view::npos)
        authority.remove_prefix(user + 1);
    const std::size_t port = authority.rfind(':');
    // A colon with a "]" after it belongs to an IPv6 address, not to a port: "[::1]" stays whole,
    // while "[::1]:80" loses ":80".
    if (port != std::string_view::npos && authority.find(']', port) == std::string_view::npos)
        authority = authority.substr(0, port);
    return authority;
}

} // namespace

void LinkHealthIndex::Data::group()
{
    // Relies on Ok being the last enumerator: it sizes the array here and ends the loop below,
    // which leaves the OK rows out of the view.
    constexpr int groups = int(Group::Ok) + 1;
    std::array<QList<int>, groups> rowsOfGroup;
    groupOfRow.resize(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        const int result = resultOfLink[links->ofRow[row]];
        const Group group = result < 0 ? Group::NotChecked : groupOfClass(results[result].linkClass);
        groupOfRow[row] = group;
        // Rows are appended in ascending order, which keeps the list's order within each group.
        rowsOfGroup[std::size_t(group)].append(row);
    }
    viewRows.clear();
    for (int group = 0; group < int(Group::Ok); ++group)
        viewRows += rowsOfGroup[std::size_t(group)];
}

LinkHealthIndex::LinkHealthIndex(const QList<Entry> &entries, const QList<StoredLinkHealth> &results)
{
    auto links = std::make_shared<Links>();
    links->byUrl.reserve(std::size_t(entries.size()));
    links->ofRow.reserve(entries.size());
    // The keys are views into the URLs held by byUrl. Its keys stay in place when the map grows,
    // so the views remain valid throughout the loop.
    std::unordered_map<std::string_view, int> hosts;
    for (const Entry &entry : entries) {
        // The number offered is the map's size before insertion, and it is used only if the URL is
        // new. Entries with the URLs A, B, A give ofRow 0, 1, 0.
        const auto [found, added] = links->byUrl.try_emplace(normaliseUrlUtf8(entry.url), int(links->byUrl.size()));
        if (added)
            links->hostOf.append(hosts.try_emplace(hostOfUrl(found->first), int(hosts.size())).first->second);
        links->ofRow.append(found->second);
    }

    auto data = std::make_shared<Data>();
    data->entries = entries;
    data->results = results;
    data->resultOfLink.fill(-1, qsizetype(links->byUrl.size()));
    // Of two results for one link, the later in the list counts.
    for (int at = 0; at < results.size(); ++at) {
        const auto found = links->byUrl.find(normaliseUrlUtf8(results[at].url));
        if (found != links->byUrl.end())
            data->resultOfLink[found->second] = at;
    }
    data->links = std::move(links);
    data->group();
    m_data = std::move(data);
}

LinkHealthIndex::LinkHealthIndex(std::shared_ptr<const Data> data)
    : m_data(std::move(data))
{
}

LinkHealthIndex LinkHealthIndex::withResults(const QList<StoredLinkHealth> &newer) const
{
    if (!m_data || newer.isEmpty())
        return *this;
    // The lists in the copy are implicitly shared until written to, so the index this was called
    // on keeps its own results.
    auto data = std::make_shared<Data>(*m_data);
    bool taken = false;
    for (const StoredLinkHealth &result : newer) {
        const auto found = data->links->byUrl.find(normaliseUrlUtf8(result.url));
        if (found == data->links->byUrl.end())
            continue;
        data->resultOfLink[found->second] = int(data->results.size());
        data->results.append(result);
        taken = true;
    }
    // No new result matched a link, so the existing data is shared and the grouping is spared.
    if (!taken)
        return *this;
    data->group();
    return LinkHealthIndex(std::move(data));
}

LinkHealthIndex::CheckScope LinkHealthIndex::checkScopeOf(const QList<int> *rows, const QDateTime &skipSince) const
{
    CheckScope scope;
    if (!m_data)
        return scope;
    const Links &links = *m_data->links;
    std::vector<bool> seen(links.hostOf.size());
    QList<int> linksOfHost;
    const auto count = [&](int row) {
        const int link = links.ofRow[row];
        if (seen[std::size_t(link)])
            return;
        // Marked before the skip test, so a link shared by several rows counts once, whether it is
        // skipped or not.
        seen[std::size_t(link)] = true;
        const int result = m_data->resultOfLink[link];
        if (skipSince.isValid() && result >= 0 && m_data->results[result].checkedAt >= skipSince) {
            ++scope.skipped;
            return;
        }
        ++scope.links;
        // Hosts are counted only for links that would be checked. Three rows with links 0, 1, 0 on
        // a single host give links 2 and busiestHost 2.
        const int host = links.hostOf[link];
        if (host >= linksOfHost.size())
            linksOfHost.resize(host + 1);
        scope.busiestHost = std::max(scope.busiestHost, ++linksOfHost[host]);
    };
    if (rows) {
        for (int row : *rows)
            count(row);
    } else {
        for (int row = 0; row < m_data->entries.size(); ++row)
            count(row);
    }
    return scope;
}

bool LinkHealthIndex::isFor(const QList<Entry> &entries) const
{
    // Compares storage, not contents. The index holds its own copy of the list, so that storage
    // cannot be reused for another list meanwhile. Empty lists may have no storage to compare, so
    // for them equal size is enough.
    return m_data && m_data->entries.size() == entries.size()
        && (entries.isEmpty() || m_data->entries.isSharedWith(entries));
}

LinkHealthIndex::Group LinkHealthIndex::groupOf(int row) const
{
    // With data present, the row must be a valid row of the list the index was built for.
    return m_data ? m_data->groupOfRow[row] : Group::NotChecked;
}

// The pointer leads into the shared data and holds only while some index with that data exists.
const StoredLinkHealth *LinkHealthIndex::resultOf(int row) const
{
    if (!m_data)
        return nullptr;
    const int result = m_data->resultOfLink[m_data->links->ofRow[row]];
    return result < 0 ? nullptr : &m_data->results[result];
}

const QList<int> &LinkHealthIndex::viewRows() const
{
    // Gives an index without data something lasting to return a reference to.
    static const QList<int> none;
    return m_data ? m_data->viewRows : none;
}

QString linkHealthGroupName(LinkHealthIndex::Group group)
{
    switch (group) {
    case LinkHealthIndex::Group::Broken:
        return QStringLiteral("broken");
    case LinkHealthIndex::Group::Moved:
        return QStringLiteral("moved");
    case LinkHealthIndex::Group::Unsure:
        return QStringLiteral("unsure");
    case LinkHealthIndex::Group::NotChecked:
        return QStringLiteral("unchecked");
    case LinkHealthIndex::Group::Ok:
        return QStringLiteral("ok");
    }
    return {};
}

QString linkHealthHeading(LinkHealthIndex::Group group)
{
    switch (group) {
    case LinkHealthIndex::Group::Broken:
        return QStringLiteral("Broken");
    case LinkHealthIndex::Group::Moved:
        return QStringLiteral("Moved");
    case LinkHealthIndex::Group::Unsure:
        return QStringLiteral("Unsure");
    case LinkHealthIndex::Group::NotChecked:
        return QStringLiteral("Not checked");
    case LinkHealthIndex::Group::Ok:
        return QStringLiteral("OK");
    }
    return {};
}

QString linkCheckedWhen(const QDateTime &checkedAt, const QDateTime &now)
{
    if (!checkedAt.isValid())
        return QStringLiteral("Never checked");
    // Days as the user's calendar counts them, not periods of 24 hours.
    const QDateTime local = checkedAt.toLocalTime();
    // A check at 23:50 seen at 00:10 is one day ago, thus "yesterday". A time later than today
    // gives a negative number and reads as today.
    const qint64 daysAgo = local.date().daysTo(now.toLocalTime().date());
    if (daysAgo <= 0)
        return QStringLiteral("Checked today at %1").arg(local.time().toString(QStringLiteral("HH:mm")));
    if (daysAgo == 1)
        return QStringLiteral("Checked yesterday");
    // Six days ago is still counted in days; from seven on the date is given, with English month
    // names whatever the system's locale.
    if (daysAgo < 7)
        return QStringLiteral("Checked %1 days ago").arg(daysAgo);
    return QStringLiteral("Checked on %1")
        .arg(QLocale(QLocale::English).toString(local.date(), QStringLiteral("d MMMM yyyy")));
}

} // namespace lorvan
