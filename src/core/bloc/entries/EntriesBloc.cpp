#include "bloc/entries/EntriesBloc.h"

#include "bloc/CaughtError.h"
#include "repository/ApiRepository.h"

namespace lorvan {

EntriesBloc::EntriesBloc(std::shared_ptr<ApiRepository> repository)
    : Bloc(QStringLiteral("EntriesBloc"), EntriesStateInitial{})
    , m_repository(std::move(repository))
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
    try {
        co_await whileAlive(m_repository->deleteEntry(std::move(event.entry)));
        co_await reload();
    } catch (...) {
        emitState(EntriesStateError{caughtErrorText()});
    }
}

QCoro::Task<> EntriesBloc::reload()
{
    const quint64 load = ++m_loadsStarted;
    QList<Entry> entries = co_await whileAlive(m_repository->getEntries());
    // Overlapping loads may finish in any order; an older list must never replace a newer one.
    if (load < m_newestLoadShown)
        co_return;
    m_newestLoadShown = load;
    emitState(EntriesStateData{std::move(entries)});
}

} // namespace lorvan
