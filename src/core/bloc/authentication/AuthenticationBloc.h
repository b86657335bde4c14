#pragma once

#include "bloc/Bloc.h"
#include "bloc/authentication/AuthenticationBlocEvent.h"
#include "bloc/authentication/AuthenticationBlocState.h"

#include <memory>

namespace lorvan {

class ApiRepository;

// Says whether the user is signed in, from the token in the session store.
class AuthenticationBloc : public Bloc<AuthenticationBlocEvent, AuthenticationBlocState> {
public:
    explicit AuthenticationBloc(std::shared_ptr<ApiRepository> repository);

private:
    QCoro::Task<> onLogin(AuthenticationBlocEventLogin event);
    QCoro::Task<> onLogout(AuthenticationBlocEventLogout event);

    std::shared_ptr<ApiRepository> m_repository;
};

} // namespace lorvan
