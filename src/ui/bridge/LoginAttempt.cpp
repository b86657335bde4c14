/*
 * Turns LoginBloc's states into values QML can bind to, and QML calls into events added to the
 * bloc. The calls set no status themselves: it changes when a state comes back and apply() takes
 * it over.
 */
#include "LoginAttempt.h"

#include "QmlServices.h"
#include "bloc/login/LoginBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

LoginAttempt::LoginAttempt(std::shared_ptr<LoginBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    // Fills the properties from the state the bloc is already in; `delivered` is emitted only for
    // later states, once their values are stored.
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const LoginState &state) {
        apply(state);
        emit delivered(m_status);
    });
}

LoginAttempt *LoginAttempt::create(QQmlEngine *, QJSEngine *)
{
    return new LoginAttempt(QmlServices::registry().get<LoginBloc>());
}

void LoginAttempt::loadInitialData()
{
    m_bloc->add(LoginLoadInitialData{});
}

void LoginAttempt::loginButtonPressed(const QString &url, const QString &username, const QString &password)
{
    m_bloc->add(LoginButtonPressed{url, username, password});
}

void LoginAttempt::registerButtonPressed(const QString &url, const QString &username, const QString &password)
{
    m_bloc->add(LoginRegisterButtonPressed{url, username, password});
}

// Values outlive the state that brought them: a retry after a failure goes to InProgress with the
// old `error` still set, so read it together with the status.
void LoginAttempt::apply(const LoginState &state)
{
    if (const auto *data = std::get_if<LoginStateInitialData>(&state)) {
        m_url = data->url;
        m_username = data->username;
        m_status = Prefilled;
    } else if (const auto *failure = std::get_if<LoginStateFailure>(&state)) {
        m_error = failure->error;
        m_status = Failed;
    } else if (std::holds_alternative<LoginStateInProgress>(state)) {
        m_status = InProgress;
    } else {
        m_status = std::holds_alternative<LoginStateDone>(state) ? Done : Initial;
    }
    emit stateChanged();
}

} // namespace lorvan
