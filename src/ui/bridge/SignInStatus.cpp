/*
 * Mirrors the authentication bloc's state as a status for QML and passes login and logout on as
 * events. Those two calls leave the status alone; it changes when the bloc reports a state to the
 * listener.
 */
#include "SignInStatus.h"

#include "QmlServices.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

SignInStatus::SignInStatus(std::shared_ptr<AuthenticationBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    // The state already held is taken over without emitting delivered, which is kept for states
    // arriving through the listener.
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const AuthenticationBlocState &state) {
        apply(state);
        emit delivered(m_status);
    });
}

SignInStatus *SignInStatus::create(QQmlEngine *, QJSEngine *)
{
    return new SignInStatus(QmlServices::registry().get<AuthenticationBloc>());
}

void SignInStatus::login()
{
    m_bloc->add(AuthenticationBlocEventLogin{});
}

void SignInStatus::logout()
{
    m_bloc->add(AuthenticationBlocEventLogout{});
}

void SignInStatus::apply(const AuthenticationBlocState &state)
{
    m_status = std::holds_alternative<AuthenticationBlocStateLoggedIn>(state) ? LoggedIn : LoggedOut;
    emit stateChanged();
}

} // namespace lorvan
