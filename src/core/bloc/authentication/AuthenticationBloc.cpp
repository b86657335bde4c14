#include "bloc/authentication/AuthenticationBloc.h"

#include "repository/ApiRepository.h"

namespace lorvan {

AuthenticationBloc::AuthenticationBloc(std::shared_ptr<ApiRepository> repository)
    : Bloc(QStringLiteral("AuthenticationBloc"), AuthenticationBlocStateLoggedOut{})
    , m_repository(std::move(repository))
{
    on(&AuthenticationBloc::onLogin);
    on(&AuthenticationBloc::onLogout);
}

QCoro::Task<> AuthenticationBloc::onLogin(AuthenticationBlocEventLogin)
{
    // A failing store escapes on purpose: the console reports it and the state stays.
    const bool signedIn = co_await whileAlive(m_repository->hasToken());
    if (signedIn)
        emitState(AuthenticationBlocStateLoggedIn{});
    else
        emitState(AuthenticationBlocStateLoggedOut{});
}

QCoro::Task<> AuthenticationBloc::onLogout(AuthenticationBlocEventLogout)
{
    // Signing out must always succeed for the user, even when the store cannot forget.
    try {
        co_await whileAlive(m_repository->logout());
    } catch (...) {
    }
    emitState(AuthenticationBlocStateLoggedOut{});
}

} // namespace lorvan
