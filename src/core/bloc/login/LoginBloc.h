/*
 * Declares the bloc that turns login events into login states through private coroutine handlers,
 * which its constructor registers. They share one repository, and callers drive them by adding
 * events.
 */
#pragma once

#include "bloc/Bloc.h"
#include "bloc/login/LoginEvent.h"
#include "bloc/login/LoginState.h"

#include <memory>

namespace lorvan {

class ApiRepository;
class AuthenticationBloc;

// Behind the login and register pages: pre-fill values, sign-in and registration attempts.
class LoginBloc : public Bloc<LoginEvent, LoginState> {
public:
    LoginBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication);

private:
    QCoro::Task<> onLoginButtonPressed(LoginButtonPressed event);
    QCoro::Task<> onRegisterButtonPressed(LoginRegisterButtonPressed event);
    QCoro::Task<> onLoadInitialData(LoginLoadInitialData event);

    std::shared_ptr<ApiRepository> m_repository;
    // Receives an event only after a successful login; registration never reaches it.
    std::shared_ptr<AuthenticationBloc> m_authentication;
};

} // namespace lorvan
