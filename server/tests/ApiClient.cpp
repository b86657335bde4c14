#include "ApiClient.h"

#include <httplib.h>

ApiReply ApiClient::send(const QByteArray &method, const QByteArray &path, const QByteArray &body) const
{
    // A null token leaves the header out altogether, which is how requests before any log-in are
    // sent.
    return sendWithHeader(method, path, m_token.isNull() ? QByteArray() : "Bearer " + m_token, body);
}

ApiReply ApiClient::sendWithHeader(const QByteArray &method, const QByteArray &path, const QByteArray &authorization,
                                   const QByteArray &body) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_keep_alive(false);
    client.set_read_timeout(60, 0);

    httplib::Request request;
    request.method = method.toStdString();
    request.path = path.toStdString();
    request.set_header("Content-Type", body.isEmpty() ? "application/json" : "application/json; charset=utf-8");
    // Null and empty differ here: an empty, non-null value still sends an Authorization header.
    if (!authorization.isNull())
        request.set_header("Authorization", authorization.toStdString());
    request.body = body.toStdString();

    const auto result = client.send(request);
    ApiReply reply;
    if (!result)
        return reply; // status 0: the transport failed
    reply.status = result->status;
    reply.contentType = QByteArray::fromStdString(result->get_header_value("Content-Type"));
    reply.body = QByteArray::fromStdString(result->body);
    return reply;
}

ApiReply ApiClient::signUp(const QString &username, const QString &password) const
{
    const QJsonObject credentials{{"username", username}, {"cleartext_password", password}};
    return sendWithHeader("POST", "/api/auth/signup", {}, QJsonDocument(credentials).toJson(QJsonDocument::Compact));
}

bool ApiClient::logIn(const QString &username, const QString &password)
{
    const QJsonObject credentials{{"username", username}, {"cleartext_password", password}};
    const ApiReply reply
        = sendWithHeader("POST", "/api/auth/login", {}, QJsonDocument(credentials).toJson(QJsonDocument::Compact));
    // A refused log-in or a failed transport (status 0) leaves the earlier token in place.
    if (reply.status != 200)
        return false;
    m_token = reply.object().value("token").toString().toUtf8();
    return !m_token.isEmpty();
}
