#pragma once

#include "ContainerAdapter.h"
#include "bloc/login/LoginState.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class LoginBloc;

// QML face of LoginBloc. `url` and `username` are those of the latest LoginStateInitialData
// (the pre-fill values), `error` that of the latest LoginStateFailure; `inProgress` holds
// while the state is LoginStateInProgress.
class LoginBlocAdapter : public ContainerAdapter {
    Q_OBJECT
    QML_NAMED_ELEMENT(LoginBloc)
    QML_SINGLETON
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(QString username READ username NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool inProgress READ isInProgress NOTIFY stateChanged)

public:
    explicit LoginBlocAdapter(std::shared_ptr<LoginBloc> bloc, QObject *parent = nullptr);
    static LoginBlocAdapter *create(QQmlEngine *, QJSEngine *);

    QString url() const { return m_url; }
    QString username() const { return m_username; }
    QString error() const { return m_error; }
    bool isInProgress() const { return state() == QLatin1String(LoginStateInProgress::className); }

    Q_INVOKABLE void loadInitialData();
    Q_INVOKABLE void loginButtonPressed(const QString &url, const QString &username, const QString &password);
    Q_INVOKABLE void registerButtonPressed(const QString &url, const QString &username, const QString &password);

private:
    void apply(const LoginState &state);

    std::shared_ptr<LoginBloc> m_bloc;
    QString m_url;
    QString m_username;
    QString m_error;
};

} // namespace lorvan
