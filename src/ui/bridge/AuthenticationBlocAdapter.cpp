/*
 * Mirrors the container's state into QML and sends the two events back to it. The constructor
 * takes over the current state first; after that, each state from the subscription is applied and
 * then announced, so the properties are already up to date at the announcement.
 */
#include "AuthenticationBlocAdapter.h"

#include "QmlServices.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

AuthenticationBlocAdapter::AuthenticationBlocAdapter(std::shared_ptr<AuthenticationBloc> bloc, QObject *parent)
    : ContainerAdapter(parent)
    , m_bloc(std::move(bloc))
{
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const AuthenticationBlocState &state) {
        apply(state);
        announce(classNameOf(state));
    });
}

AuthenticationBlocAdapter *AuthenticationBlocAdapter::create(QQmlEngine *, QJSEngine *)
{
    return new AuthenticationBlocAdapter(QmlServices::registry().get<AuthenticationBloc>());
}

void AuthenticationBlocAdapter::login()
{
    m_bloc->add(AuthenticationBlocEventLogin{});
}

void AuthenticationBlocAdapter::logout()
{
    m_bloc->add(AuthenticationBlocEventLogout{});
}

void AuthenticationBlocAdapter::apply(const AuthenticationBlocState &state)
{
    // Set before setState, because loggedIn shares the stateChanged signal and its readers must
    // find the new value.
    m_loggedIn = std::holds_alternative<AuthenticationBlocStateLoggedIn>(state);
    setState(classNameOf(state));
}

} // namespace lorvan
