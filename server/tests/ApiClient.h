#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Plain HTTP requests to the server under test, each on a fresh connection as the client does.
struct ApiReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    QJsonObject object() const { return json().object(); }
};

class ApiClient {
public:
    explicit ApiClient(int port)
        : m_port(port)
    {
    }

    void setToken(const QByteArray &token) { m_token = token; }
    QByteArray token() const { return m_token; }

    ApiReply send(const QByteArray &method, const QByteArray &path, const QByteArray &body = {}) const;
    ApiReply sendWithHeader(const QByteArray &method, const QByteArray &path, const QByteArray &authorization,
                            const QByteArray &body = {}) const;

    // Convenience for setting up a case: these fail the test when the server refuses.
    ApiReply signUp(const QString &username, const QString &password) const;
    // Logs in and keeps the token for the following requests.
    bool logIn(const QString &username, const QString &password);

private:
    int m_port;
    QByteArray m_token;
};
