#pragma once

#include "bloc/Bloc.h"
#include "bloc/tags/TagEvent.h"
#include "bloc/tags/TagState.h"

#include <memory>

namespace lorvan {

class ApiRepository;
class AuthenticationBloc;
class EntriesBloc;

// Holds the user's tags as last loaded. Loading them is where an expired session is noticed
// (the user is signed out), and a deleted tag makes the entries reload.
class TagBloc : public Bloc<TagEvent, TagState> {
public:
    TagBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication,
            std::shared_ptr<EntriesBloc> entries);

private:
    QCoro::Task<> onRefresh(TagEventRefresh event);
    QCoro::Task<> onCreateTag(TagEventCreateTag event);
    QCoro::Task<> onSaveTag(TagEventSaveTag event);
    QCoro::Task<> onDeleteTag(TagEventDeleteTag event);

    // Loads the list and shows it, unless a load started later has already been shown.
    QCoro::Task<> reload();

    std::shared_ptr<ApiRepository> m_repository;
    std::shared_ptr<AuthenticationBloc> m_authentication;
    std::shared_ptr<EntriesBloc> m_entries;
    quint64 m_loadsStarted = 0;
    quint64 m_newestLoadShown = 0;
};

} // namespace lorvan
