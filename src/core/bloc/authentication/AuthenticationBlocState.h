#pragma once

#include "bloc/ValueClass.h"

#include <tuple>
#include <variant>

namespace lorvan {

// No session token is known to be stored; the initial state.
struct AuthenticationBlocStateLoggedOut {
    static constexpr char className[] = "AuthenticationBlocStateLoggedOut";
    auto equalityFields() const { return std::tuple<>(); }
};

// A session token is stored.
struct AuthenticationBlocStateLoggedIn {
    static constexpr char className[] = "AuthenticationBlocStateLoggedIn";
    auto equalityFields() const { return std::tuple<>(); }
};

using AuthenticationBlocState = std::variant<AuthenticationBlocStateLoggedOut, AuthenticationBlocStateLoggedIn>;

} // namespace lorvan
