#pragma once

#include "bloc/Bloc.h"
#include "bloc/entries/EntriesEvent.h"
#include "bloc/entries/EntriesState.h"

#include <memory>

namespace lorvan {

class ApiRepository;
class LinkResults;

// Holds the user's entries as last loaded; every change is followed by a full reload. A
// deleted entry's link loses its kept check result (in `linkResults`, when given) once no
// entry has it any more.
class EntriesBloc : public Bloc<EntriesEvent, EntriesState> {
public:
    explicit EntriesBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<LinkResults> linkResults = nullptr);

private:
    QCoro::Task<> onRefresh(EntriesEventRefresh event);
    QCoro::Task<> onCreateEntry(EntriesEventCreateEntry event);
    QCoro::Task<> onSaveEntry(EntriesEventSaveEntry event);
    QCoro::Task<> onDeleteEntry(EntriesEventDeleteEntry event);

    // Loads the list and shows it, unless a load started later has already been shown; gives
    // the list loaded.
    QCoro::Task<QList<Entry>> reload();

    std::shared_ptr<ApiRepository> m_repository;
    std::shared_ptr<LinkResults> m_linkResults;
    quint64 m_loadsStarted = 0;
    quint64 m_newestLoadShown = 0;
};

} // namespace lorvan
