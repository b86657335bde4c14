#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// The actions of the home screens that involve more than one container.
class SessionActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Sign-out (the "Logout" button and drawer item): AuthenticationBlocEventLogout, then
    // LoginLoadInitialData so that the login form is filled again. No confirmation.
    Q_INVOKABLE static void signOut();
    // On every delivered signed-in state: EntriesEventRefresh, then TagEventRefresh.
    Q_INVOKABLE static void refreshAfterSignIn();
};

} // namespace lorvan
