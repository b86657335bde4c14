/*
 * Passes QML's login calls to LoginBloc as events and mirrors the state that comes back,
 * identified by its class name instead of an enum. The constructor mirrors the current state
 * first, then listens for further ones.
 */
#include "LoginBlocAdapter.h"

#include "QmlServices.h"
#include "bloc/login/LoginBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

LoginBlocAdapter::LoginBlocAdapter(std::shared_ptr<LoginBloc> bloc, QObject *parent)
    : ContainerAdapter(parent)
    , m_bloc(std::move(bloc))
{
    apply(m_bloc->state());
    // Announces after apply(), so a receiver that reads `url` or `error` finds the values of the
    // announced state.
    m_subscription = m_bloc->listen([this](const LoginState &state) {
        apply(state);
        announce(classNameOf(state));
    });
}

LoginBlocAdapter *LoginBlocAdapter::create(QQmlEngine *, QJSEngine *)
{
    return new LoginBlocAdapter(QmlServices::registry().get<LoginBloc>());
}

void LoginBlocAdapter::loadInitialData()
{
    m_bloc->add(LoginLoadInitialData{});
}

void LoginBlocAdapter::loginButtonPressed(const QString &url, const QString &username, const QString &password)
{
    m_bloc->add(LoginButtonPressed{url, username, password});
}

void LoginBlocAdapter::registerButtonPressed(const QString &url, const QString &username, const QString &password)
{
    m_bloc->add(LoginRegisterButtonPressed{url, username, password});
}

// Stores the values before setState(), so that they already match when the state's name changes.
// States without values leave the earlier ones in place.
void LoginBlocAdapter::apply(const LoginState &state)
{
    if (const auto *data = std::get_if<LoginStateInitialData>(&state)) {
        m_url = data->url;
        m_username = data->username;
    } else if (const auto *failure = std::get_if<LoginStateFailure>(&state)) {
        m_error = failure->error;
    }
    setState(classNameOf(state));
}

} // namespace lorvan
