#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

class SnackBarQueue;

// Deletes all of the user's data on the server: the one place where a screen calls the
// repository itself. The follow-up does not depend on the screen that asked: on success the
// user is signed out (AuthenticationBlocEventLogout only) and the farewell message shows in
// the window even if that screen was left meanwhile; the screen is closed only if it is
// still the top screen, never another one in its place. On failure a message says so and
// nothing else changes.
class AccountDeletion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr auto farewell = "Your data was successfully deleted. Farewell";
    static constexpr auto failure = "Your data could not be delted! :(";

    // `screen`: the screen that asked (the profile screen).
    Q_INVOKABLE void deleteAllUserData(QObject *screen);

signals:
    // After the follow-up of one request has run.
    void finished(bool deleted);

private:
    QCoro::Task<> run(QPointer<QObject> screen, QPointer<SnackBarQueue> snackBars);
};

} // namespace lorvan
