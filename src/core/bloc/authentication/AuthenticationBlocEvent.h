#pragma once

#include "bloc/ValueClass.h"

#include <tuple>
#include <variant>

namespace lorvan {

// Decide from the session store whether the user is signed in.
struct AuthenticationBlocEventLogin {
    static constexpr char className[] = "AuthenticationBlocEventLogin";
    auto equalityFields() const { return std::tuple<>(); }
};

// Forget the session token and show the signed-out state.
struct AuthenticationBlocEventLogout {
    static constexpr char className[] = "AuthenticationBlocEventLogout";
    auto equalityFields() const { return std::tuple<>(); }
};

using AuthenticationBlocEvent = std::variant<AuthenticationBlocEventLogin, AuthenticationBlocEventLogout>;

} // namespace lorvan
