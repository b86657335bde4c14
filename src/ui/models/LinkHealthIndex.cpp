#include "LinkHealthIndex.h"

#include "domain/UrlNormalisation.h"

#include <QHash>
#include <QLocale>

#include <array>
#include <string>
#include <unordered_map>

namespace lorvan {

struct LinkHealthIndex::Data {
    QList<Entry> entries; // shared with the list the index was built for
    QList<StoredLinkHealth> results;
    QList<int> resultOfRow; // -1 when never checked
    QList<Group> groupOfRow;
    QList<int> viewRows;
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
    return LinkHealthIndex::Group::NotChecked;
}

} // namespace

LinkHealthIndex::LinkHealthIndex(const QList<Entry> &entries, const QList<StoredLinkHealth> &results)
{
    auto data = std::make_shared<Data>();
    data->entries = entries;
    data->results = results;
    std::unordered_map<std::string, int> byUrl;
    byUrl.reserve(std::size_t(results.size()));
    for (int at = 0; at < results.size(); ++at)
        byUrl[normaliseUrlUtf8(results[at].url)] = at;

    constexpr int groups = int(Group::Ok) + 1;
    std::array<QList<int>, groups> rowsOfGroup;
    data->resultOfRow.reserve(entries.size());
    data->groupOfRow.reserve(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        const auto found = byUrl.empty() ? byUrl.end() : byUrl.find(normaliseUrlUtf8(entries[row].url));
        const int result = found == byUrl.end() ? -1 : found->second;
        const Group group = result < 0 ? Group::NotChecked : groupOfClass(results[result].linkClass);
        data->resultOfRow.append(result);
        data->groupOfRow.append(group);
        rowsOfGroup[std::size_t(group)].append(row);
    }
    for (int group = 0; group < int(Group::Ok); ++group)
        data->viewRows += rowsOfGroup[std::size_t(group)];
    m_data = std::move(data);
}

bool LinkHealthIndex::isFor(const QList<Entry> &entries) const
{
    return m_data && m_data->entries.size() == entries.size()
        && (entries.isEmpty() || m_data->entries.isSharedWith(entries));
}

LinkHealthIndex::Group LinkHealthIndex::groupOf(int row) const
{
    return m_data ? m_data->groupOfRow[row] : Group::NotChecked;
}

const StoredLinkHealth *LinkHealthIndex::resultOf(int row) const
{
    if (!m_data)
        return nullptr;
    const int result = m_data->resultOfRow[row];
    return result < 0 ? nullptr : &m_data->results[result];
}

const QList<int> &LinkHealthIndex::viewRows() const
{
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
    const qint64 daysAgo = local.date().daysTo(now.toLocalTime().date());
    if (daysAgo <= 0)
        return QStringLiteral("Checked today at %1").arg(local.time().toString(QStringLiteral("HH:mm")));
    if (daysAgo == 1)
        return QStringLiteral("Checked yesterday");
    if (daysAgo < 7)
        return QStringLiteral("Checked %1 days ago").arg(daysAgo);
    return QStringLiteral("Checked on %1")
        .arg(QLocale(QLocale::English).toString(local.date(), QStringLiteral("d MMMM yyyy")));
}

} // namespace lorvan
