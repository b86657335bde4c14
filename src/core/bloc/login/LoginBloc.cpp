/*
 * Runs login and registration attempts against the repository and reports their progress as
 * states. Both attempts end by queuing LoginLoadInitialData, whose handler reads the stored URL
 * and user name and emits them for the forms. A failure or done state is therefore passing: unless
 * that read fails, the pre-fill state replaces it.
 */
#include "bloc/login/LoginBloc.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/CaughtError.h"
#include "repository/ApiRepository.h"

#include <optional>

namespace lorvan {

LoginBloc::LoginBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication)
    : Bloc(QStringLiteral("LoginBloc"), LoginStateInitial{})
    , m_repository(std::move(repository))
    , m_authentication(std::move(authentication))
{
    on(&LoginBloc::onLoginButtonPressed);
    on(&LoginBloc::onRegisterButtonPressed);
    on(&LoginBloc::onLoadInitialData);
}

QCoro::Task<> LoginBloc::onLoginButtonPressed(LoginButtonPressed event)
{
    emitState(LoginStateInProgress{});
    std::optional<QString> failure;
    try {
        co_await whileAlive(m_repository->login(event.username, event.password, event.url));
    } catch (...) {
        failure = caughtErrorText();
    }
    // Handled outside the try, so only an exception from the login call itself counts as a failed
    // login.
    if (failure) {
        emitState(LoginStateFailure{*failure});
    } else {
        m_authentication->add(AuthenticationBlocEventLogin{});
        emitState(LoginStateDone{});
    }
    add(LoginLoadInitialData{});
}

QCoro::Task<> LoginBloc::onRegisterButtonPressed(LoginRegisterButtonPressed event)
{
    emitState(LoginStateInProgress{});
    // Registering does not sign in: on success only the pre-fill values are reloaded.
    try {
        co_await whileAlive(m_repository->register_(event.username, event.password, event.url));
    } catch (...) {
        emitState(LoginStateFailure{caughtErrorText()});
    }
    // Queued after success and failure alike; a successful registration goes from in progress
    // straight to the pre-fill values, without LoginStateDone.
    add(LoginLoadInitialData{});
}

QCoro::Task<> LoginBloc::onLoadInitialData(LoginLoadInitialData)
{
    // A failing store escapes on purpose: the console reports it and the state stays.
    const std::optional<QString> url = co_await whileAlive(m_repository->getPresavedUrl());
    const std::optional<QString> username = co_await whileAlive(m_repository->getPresavedUsername());
    // The user name comes first, as the struct declares it; both are QStrings, so swapping them
    // would still compile.
    emitState(LoginStateInitialData{username.value_or(QString()), url.value_or(QString())});
}

} // namespace lorvan
