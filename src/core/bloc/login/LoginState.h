#pragma once

#include "bloc/ValueClass.h"

#include <QString>

#include <tuple>
#include <variant>

namespace lorvan {

// Nothing loaded yet; the initial state.
struct LoginStateInitial {
    static constexpr char className[] = "LoginStateInitial";
    auto equalityFields() const { return std::tuple<>(); }
};

// What the session store holds, for pre-filling the forms; empty texts when nothing is stored.
struct LoginStateInitialData {
    static constexpr char className[] = "LoginStateInitialData";
    QString username;
    QString url;
    auto equalityFields() const { return std::tie(url, username); }
    QString text() const
    {
        return QStringLiteral("LoginStateInitialData { url: ") + url + QStringLiteral(", username: ") + username
            + QStringLiteral(" }");
    }
};

// A login or registration request is under way.
struct LoginStateInProgress {
    static constexpr char className[] = "LoginStateInProgress";
    auto equalityFields() const { return std::tuple<>(); }
};

// The server accepted the login.
struct LoginStateDone {
    static constexpr char className[] = "LoginStateDone";
    auto equalityFields() const { return std::tuple<>(); }
};

// The login or registration failed; the error text is shown to the user unchanged.
struct LoginStateFailure {
    static constexpr char className[] = "LoginStateFailure";
    QString error;
    auto equalityFields() const { return std::tie(error); }
    QString text() const { return QStringLiteral("LoginStateFailure { error: ") + error + QStringLiteral(" }"); }
};

using LoginState
    = std::variant<LoginStateInitial, LoginStateInitialData, LoginStateInProgress, LoginStateDone, LoginStateFailure>;

} // namespace lorvan
