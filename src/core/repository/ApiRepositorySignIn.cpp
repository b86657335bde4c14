// The two calls that need no session: signing in and registering.
#include "repository/ApiRepository.h"

#include "errors/Error.h"
#include "http/HttpClient.h"
#include "json/Writer.h"
#include "repository/JsonRequest.h"
#include "repository/RequestAddress.h"
#include "repository/ResponseText.h"
#include "repository/SessionStore.h"
#include "repository/exceptions/RequestFailure.h"

namespace lorvan {

namespace {

// Shared by login and register_, so both send the same two fields.
QByteArray signInBody(const QString &username, const QString &password)
{
    json::Object body;
    body.insert(QStringLiteral("username"), username);
    body.insert(QStringLiteral("cleartext_password"), password);
    return json::writeCompact(body);
}

[[noreturn]] void throwRefusal(const HttpResponse &response)
{
    // Unlike requireSuccess, this reads the refusal as JSON and passes it on in that form. If
    // decoding throws, that exception reaches the caller instead of the RequestFailure.
    const json::Document message = decodeResponseJson(response);
    throw RequestFailure::withJson(message.root());
}

// Checks the shape step by step, so an answer such as [] or {"token": 5} ends in a TypeError
// naming the type that was found. An empty text is accepted.
QString tokenOf(json::Value answer)
{
    if (!answer.isObject())
        throw TypeError(QStringLiteral("The server's answer to the sign-in is %1, not an object.")
                            .arg(QLatin1String(answer.typeName())));
    const std::optional<json::Value> token = answer.member("token");
    if (!token)
        throw TypeError(QStringLiteral("The server's answer to the sign-in has no \"token\"."));
    if (!token->isString())
        throw TypeError(QStringLiteral("The \"token\" in the server's answer to the sign-in is %1, not a text.")
                            .arg(QLatin1String(token->typeName())));
    return token->toQString();
}

} // namespace

QCoro::Task<QString> ApiRepository::login(QString username, QString password, QString url)
{
    // Built from the address passed in, not the stored one, which is replaced only after a
    // successful sign-in.
    const QString address = formRequestAddress(url, QStringLiteral("/api/auth/login"));
    const HttpResponse response
        = co_await m_http->send(makeJsonRequest("POST", address, signInBody(username, password)));
    if (response.status != 200)
        throwRefusal(response);
    const json::Document answer = decodeResponseJson(response);
    // Taken out before the first write, so an answer without a usable token leaves the stored
    // session unchanged.
    const QString token = tokenOf(answer.root());
    // The token goes first: if the store throws here, the stored username and address have not
    // been changed yet.
    co_await m_store->write(SessionKey::Token, token);
    co_await m_store->write(SessionKey::Username, username);
    // Stored as the caller gave it, without the login path, because sendAuthorised adds a path of
    // its own to it.
    co_await m_store->write(SessionKey::Url, url);
    co_return token;
}

QCoro::Task<bool> ApiRepository::register_(QString username, QString password, QString url)
{
    const QString address = formRequestAddress(url, QStringLiteral("/api/auth/signup"));
    const HttpResponse response
        = co_await m_http->send(makeJsonRequest("POST", address, signInBody(username, password)));
    if (response.status != 200)
        throwRefusal(response);
    // The answer's body is not needed, and no token comes with a registration.
    co_await m_store->write(SessionKey::Username, username);
    // Reached only after status 200, so a refused registration leaves the stored username and
    // address alone.
    co_await m_store->write(SessionKey::Url, url);
    co_return true;
}

} // namespace lorvan
