#pragma once

#include "ContainerFace.h"
#include "bloc/login/LoginState.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class LoginBloc;

// QML face of LoginBloc. `url` and `username` are those of the latest LoginStateInitialData
// (the pre-fill values), `error` that of the latest LoginStateFailure; `inProgress` holds
// while the status is InProgress.
class LoginAttempt : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(QString username READ username NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool inProgress READ isInProgress NOTIFY stateChanged)

public:
    // LoginStateInitial, LoginStateInitialData, LoginStateInProgress, LoginStateDone,
    // LoginStateFailure.
    enum Status { Initial, Prefilled, InProgress, Done, Failed };
    Q_ENUM(Status)

    explicit LoginAttempt(std::shared_ptr<LoginBloc> bloc, QObject *parent = nullptr);
    static LoginAttempt *create(QQmlEngine *, QJSEngine *);

    Status status() const { return m_status; }
    QString url() const { return m_url; }
    QString username() const { return m_username; }
    QString error() const { return m_error; }
    bool isInProgress() const { return m_status == InProgress; }

    Q_INVOKABLE void loadInitialData();
    Q_INVOKABLE void loginButtonPressed(const QString &url, const QString &username, const QString &password);
    Q_INVOKABLE void registerButtonPressed(const QString &url, const QString &username, const QString &password);

signals:
    void delivered(Status status);

private:
    void apply(const LoginState &state);

    std::shared_ptr<LoginBloc> m_bloc;
    Status m_status = Initial;
    QString m_url;
    QString m_username;
    QString m_error;
};

} // namespace lorvan
