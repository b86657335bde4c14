/*
 * Turns each entry event into a loading state, a repository call and a full reload, which ends in
 * a data state or an error state. The handlers share reload(), and its two counters decide whether
 * a finished load may still be shown. Deleting has one more step after the reload: the link's kept
 * result is given up, and a failure there leaves the shown list alone.
 */
#include "bloc/entries/EntriesBloc.h"

#include "bloc/CaughtError.h"
#include "jobs/LinkResults.h"
#include "repository/ApiRepository.h"

namespace lorvan {

EntriesBloc::EntriesBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<LinkResults> linkResults)
    : Bloc(QStringLiteral("EntriesBloc"), EntriesStateInitial{})
    , m_repository(std::move(repository))
    , m_linkResults(std::move(linkResults))
{
    on(&EntriesBloc::onRefresh);
    on(&EntriesBloc::onCreateEntry);
    on(&EntriesBloc::onSaveEntry);
    on(&EntriesBloc::onDeleteEntry);
}

QCoro::Task<> EntriesBloc::onRefresh(EntriesEventRefresh)
{
    emitState(EntriesStateLoading{});
    try {
        co_await reload();
    } catch (...) {
        emitState(EntriesStateError{caughtErrorText()});
    }
}

QCoro::Task<> EntriesBloc::onCreateEntry(EntriesEventCreateEntry event)
{
    emitState(EntriesStateLoading{});
    try {
        co_await whileAlive(m_repository->createNewEntry(std::move(event.entry)));
        co_await reload();
    } catch (...) {
        emitState(EntriesStateError{caughtErrorText()});
    }
}

QCoro::Task<> EntriesBloc::onSaveEntry(EntriesEventSaveEntry event)
{
    emitState(EntriesStateLoading{});
    try {
        co_await whileAlive(m_repository->saveEntry(std::move(event.entry)));
        co_await reload();
    } catch (...) {
        emitState(EntriesStateError{caughtErrorText()});
    }
}

QCoro::Task<> EntriesBloc::onDeleteEntry(EntriesEventDeleteEntry event)
{
    emitState(EntriesStateLoading{});
    // Copied now because the entry is moved into the delete call below.
    const QString url = event.entry.url;
    QList<Entry> remaining;
    try {
        co_await whileAlive(m_repository->deleteEntry(std::move(event.entry)));
        remaining = co_await reload();
    } catch (...) {
        emitState(EntriesStateError{caughtErrorText()});
        // Without a freshly loaded list, nothing shows whether another entry still has this link,
        // so its result is kept.
        co_return;
    }
    if (!m_linkResults)
        co_return;
    try {
        co_await whileAlive(m_linkResults->forgetDeleted({url}, std::move(remaining)));
    } catch (...) {
        // The list is right; a result kept a while longer does no harm.
        qWarning("The result of a deleted entry's link could not be forgotten: %s", qPrintable(caughtErrorText()));
    }
}

QCoro::Task<QList<Entry>> EntriesBloc::reload()
{
    // Numbered before the wait, so numbers follow the order of starting. If load 2 finishes first,
    // m_newestLoadShown becomes 2; load 1 then fails the test 1 >= 2 and its list is not shown.
    const quint64 load = ++m_loadsStarted;
    QList<Entry> entries = co_await whileAlive(m_repository->getEntries());
    // Overlapping loads may finish in any order; an older list must never replace a newer one.
    if (load >= m_newestLoadShown) {
        m_newestLoadShown = load;
        emitState(EntriesStateData{entries});
    }
    // Returned even when not shown, since onDeleteEntry() needs the list loaded after its own
    // deletion.
    co_return entries;
}

} // namespace lorvan
