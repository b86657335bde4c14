#pragma once

#include "ContainerFace.h"
#include "bloc/authentication/AuthenticationBlocState.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class AuthenticationBloc;

// QML face of AuthenticationBloc: whether the user is signed in, and its two events.
class SignInStatus : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool loggedIn READ isLoggedIn NOTIFY stateChanged)

public:
    // AuthenticationBlocStateLoggedOut, AuthenticationBlocStateLoggedIn.
    enum Status { LoggedOut, LoggedIn };
    Q_ENUM(Status)

    explicit SignInStatus(std::shared_ptr<AuthenticationBloc> bloc, QObject *parent = nullptr);
    // Looks the container up in the registry, which makes it on the first lookup.
    static SignInStatus *create(QQmlEngine *, QJSEngine *);

    Status status() const { return m_status; }
    bool isLoggedIn() const { return m_status == LoggedIn; }

    Q_INVOKABLE void login();
    Q_INVOKABLE void logout();

signals:
    void delivered(Status status);

private:
    void apply(const AuthenticationBlocState &state);

    std::shared_ptr<AuthenticationBloc> m_bloc;
    Status m_status = LoggedOut;
};

} // namespace lorvan
