/*
 * Fills the model in two passes. A search round first replaces the rows with the profiles found,
 * then counts bookmarks one row after another and reports each result through dataChanged. The
 * worker lambdas hold copies and never touch the model; the rows change in the coroutine, between
 * its waits. m_rounds ties the rounds together: refresh() raises it, and a round that wakes with
 * an outdated number leaves without changing anything.
 */
#include "BrowserProfiles.h"

#include "BrowserProfileValue.h"
#include "bloc/AliveAwait.h"
#include "errors/Error.h"
#include "repository/OffThread.h"

#include <QDir>

namespace lorvan {

BrowserProfiles::BrowserProfiles(QObject *parent)
    : QAbstractListModel(parent)
    , m_home(QDir::homePath())
{
}

void BrowserProfiles::setHome(const QString &home)
{
    if (home == m_home)
        return;
    // Starts no search: the rows still belong to the old home until refresh() is called.
    m_home = home;
    emit homeChanged();
}

int BrowserProfiles::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BrowserProfiles::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case ProfileRole:
        return QVariant::fromValue(BrowserProfileValue(row.profile));
    case BrowserRole:
        return row.profile.browser;
    case ProfileNameRole:
        return row.profile.name;
    case BookmarksRole:
        // Both an uncounted row and a failed count give -1, and a non-empty problem tells the
        // failed one apart. A profile counted as having no bookmarks gives 0.
        return row.bookmarks ? int(*row.bookmarks) : -1;
    case ProblemRole:
        return row.problem;
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowserProfiles::roleNames() const
{
    return {{ProfileRole, "profile"},
            {BrowserRole, "browser"},
            {ProfileNameRole, "profileName"},
            {BookmarksRole, "bookmarks"},
            {ProblemRole, "problem"}};
}

void BrowserProfiles::refresh()
{
    search(++m_rounds);
}

void BrowserProfiles::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    emit searchingChanged();
}

QCoro::Task<> BrowserProfiles::search(quint64 round)
{
    setSearching(true);
    const QString home = m_home;
    // A later refresh() takes over: this round then stops at its next wait.
    auto finding = runOffThread([home] { return findBrowserProfiles(home); });
    QList<BrowserProfile> found;
    try {
        found = co_await AliveAwait<QList<BrowserProfile>>(this, std::move(finding));
    } catch (...) {
        // The finder leaves out what it cannot read; nothing else is expected, and the
        // screen then offers the file chooser alone.
    }
    // Leaves the searching flag alone, since the newer round has set it and will clear it.
    if (round != m_rounds)
        co_return;
    beginResetModel();
    m_rows.clear();
    for (BrowserProfile &profile : found)
        m_rows.append(Row{std::move(profile), std::nullopt, {}});
    endResetModel();
    emit countChanged();
    setSearching(false);

    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        // A copy, because a newer round may replace m_rows while this one waits for the count.
        const BrowserProfile profile = m_rows[at].profile;
        auto counting = runOffThread([profile] { return countBrowserBookmarks(profile); });
        std::optional<qsizetype> bookmarks;
        QString problem;
        try {
            bookmarks = co_await AliveAwait<qsizetype>(this, std::move(counting));
        } catch (const Error &error) {
            problem = error.text();
        } catch (...) {
            problem = QStringLiteral("Its bookmarks cannot be read.");
        }
        if (round != m_rounds)
            co_return;
        // The row number still fits here: m_rows is refilled only by a newer round, which the
        // check above has ruled out.
        m_rows[at].bookmarks = bookmarks;
        m_rows[at].problem = problem;
        const QModelIndex changed = index(int(at));
        emit dataChanged(changed, changed, {BookmarksRole, ProblemRole});
    }
}

} // namespace lorvan
