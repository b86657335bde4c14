#pragma once

#include "bloc/Bloc.h"
#include "bloc/entries/EntriesEvent.h"
#include "bloc/entries/EntriesState.h"

#include <memory>

namespace lorvan {

class ApiRepository;

// Holds the user's entries as last loaded; every change is followed by a full reload.
class EntriesBloc : public Bloc<EntriesEvent, EntriesState> {
public:
    explicit EntriesBloc(std::shared_ptr<ApiRepository> repository);

private:
    QCoro::Task<> onRefresh(EntriesEventRefresh event);
    QCoro::Task<> onCreateEntry(EntriesEventCreateEntry event);
    QCoro::Task<> onSaveEntry(EntriesEventSaveEntry event);
    QCoro::Task<> onDeleteEntry(EntriesEventDeleteEntry event);

    // Loads the list and shows it, unless a load started later has already been shown.
    QCoro::Task<> reload();

    std::shared_ptr<ApiRepository> m_repository;
    quint64 m_loadsStarted = 0;
    quint64 m_newestLoadShown = 0;
};

} // namespace lorvan
