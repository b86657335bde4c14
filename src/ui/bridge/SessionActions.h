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
    // LoginLoadInitialData so that the login form is filled again. No confirmation, unless a
    // job (an import, a bulk change) is under way: then nothing happens but signOutHeld, for
    // the window to ask first.
    Q_INVOKABLE void signOut();
    // Stops the job under way (its report follows) and signs out.
    Q_INVOKABLE void stopJobAndSignOut();
    // On every delivered signed-in state: EntriesEventRefresh, then TagEventRefresh.
    Q_INVOKABLE static void refreshAfterSignIn();

signals:
    void signOutHeld();

private:
    static void signOutNow();
};

} // namespace lorvan
