#pragma once

#include "bloc/ValueClass.h"

#include <QString>

#include <tuple>
#include <variant>

namespace lorvan {

// Load the stored server URL and user name to pre-fill the forms.
struct LoginLoadInitialData {
    static constexpr char className[] = "LoginLoadInitialData";
    auto equalityFields() const { return std::tuple<>(); }
};

// The login form was submitted. The text form leaves the password out.
struct LoginButtonPressed {
    static constexpr char className[] = "LoginButtonPressed";
    QString url;
    QString username;
    QString password;
    auto equalityFields() const { return std::tie(url, username, password); }
    QString text() const
    {
        return QStringLiteral("LoginButtonPressed {url: ") + url + QStringLiteral(", username: ") + username
            + QStringLiteral(" }");
    }
};

// The register form was submitted. The text form leaves the password out.
struct LoginRegisterButtonPressed {
    static constexpr char className[] = "LoginRegisterButtonPressed";
    QString url;
    QString username;
    QString password;
    auto equalityFields() const { return std::tie(url, username, password); }
    QString text() const
    {
        return QStringLiteral("LoginRegisterButtonPressed {url: ") + url + QStringLiteral(", username: ") + username
            + QStringLiteral(" }");
    }
};

using LoginEvent = std::variant<LoginLoadInitialData, LoginButtonPressed, LoginRegisterButtonPressed>;

} // namespace lorvan
