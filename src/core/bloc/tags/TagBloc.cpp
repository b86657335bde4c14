#include "bloc/tags/TagBloc.h"

#include "bloc/CaughtError.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "repository/ApiRepository.h"
#include "repository/exceptions/SessionExpiredException.h"

#include <optional>

namespace lorvan {

TagBloc::TagBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication,
                 std::shared_ptr<EntriesBloc> entries)
    : Bloc(QStringLiteral("TagBloc"), TagStateInitial{})
    , m_repository(std::move(repository))
    , m_authentication(std::move(authentication))
    , m_entries(std::move(entries))
{
    on(&TagBloc::onRefresh);
    on(&TagBloc::onCreateTag);
    on(&TagBloc::onSaveTag);
    on(&TagBloc::onDeleteTag);
}

QCoro::Task<> TagBloc::onRefresh(TagEventRefresh)
{
    emitState(TagStateLoading{});
    bool sessionExpired = false;
    std::optional<QString> failure;
    try {
        co_await reload();
    } catch (const SessionExpiredException &) {
        sessionExpired = true;
    } catch (...) {
        failure = caughtErrorText();
    }
    if (sessionExpired) {
        // The server no longer accepts the token: drop it, which shows the login page.
        qWarning("Session Expired exception");
        emitState(TagStateInitial{});
        m_authentication->add(AuthenticationBlocEventLogout{});
    } else if (failure) {
        qWarning("general exception");
        emitState(TagStateError{*failure});
    }
}

// After a change an expired session is shown like any other failure; only a refresh signs out.

QCoro::Task<> TagBloc::onCreateTag(TagEventCreateTag event)
{
    emitState(TagStateLoading{});
    try {
        co_await whileAlive(m_repository->createNewTag(std::move(event.tag)));
        co_await reload();
    } catch (...) {
        emitState(TagStateError{caughtErrorText()});
    }
}

QCoro::Task<> TagBloc::onSaveTag(TagEventSaveTag event)
{
    emitState(TagStateLoading{});
    try {
        co_await whileAlive(m_repository->saveTag(std::move(event.tag)));
        co_await reload();
    } catch (...) {
        emitState(TagStateError{caughtErrorText()});
    }
}

QCoro::Task<> TagBloc::onDeleteTag(TagEventDeleteTag event)
{
    emitState(TagStateLoading{});
    try {
        co_await whileAlive(m_repository->deleteTag(std::move(event.tag)));
        // The server removed the tag from its entries too.
        m_entries->add(EntriesEventRefresh{});
        co_await reload();
    } catch (...) {
        emitState(TagStateError{caughtErrorText()});
    }
}

QCoro::Task<> TagBloc::reload()
{
    const quint64 load = ++m_loadsStarted;
    QList<Tag> tags = co_await whileAlive(m_repository->getTags());
    // Overlapping loads may finish in any order; an older list must never replace a newer one.
    if (load < m_newestLoadShown)
        co_return;
    m_newestLoadShown = load;
    emitState(TagStateData{std::move(tags)});
}

} // namespace lorvan
