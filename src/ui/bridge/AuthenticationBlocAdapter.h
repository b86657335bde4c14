#pragma once

#include "ContainerAdapter.h"
#include "bloc/authentication/AuthenticationBlocState.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class AuthenticationBloc;

// QML face of AuthenticationBloc: whether the user is signed in, and its two events.
class AuthenticationBlocAdapter : public ContainerAdapter {
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthenticationBloc)
    QML_SINGLETON
    Q_PROPERTY(bool loggedIn READ isLoggedIn NOTIFY stateChanged)

public:
    explicit AuthenticationBlocAdapter(std::shared_ptr<AuthenticationBloc> bloc, QObject *parent = nullptr);
    // Looks the container up in the registry, which makes it on the first lookup.
    static AuthenticationBlocAdapter *create(QQmlEngine *, QJSEngine *);

    bool isLoggedIn() const { return m_loggedIn; }

    Q_INVOKABLE void login();
    Q_INVOKABLE void logout();

private:
    void apply(const AuthenticationBlocState &state);

    std::shared_ptr<AuthenticationBloc> m_bloc;
    bool m_loggedIn = false;
};

} // namespace lorvan
