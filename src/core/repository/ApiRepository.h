#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"
#include "http/HttpResponse.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace lorvan {

class HttpClient;
class SessionStore;

// The single way to the server and to the stored session. It keeps nothing of its own:
// every call reads the session store afresh, and every server call sends one request.
// Coroutine parameters are taken by value on purpose: a reference would dangle once the
// caller's frame is gone while the request is still waiting.
class ApiRepository {
public:
    ApiRepository(std::shared_ptr<SessionStore> store, std::shared_ptr<HttpClient> http);

    // Session store
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<std::optional<QString>> getPresavedUrl();
    QCoro::Task<std::optional<QString>> getPresavedUsername();
    QCoro::Task<bool> hasToken();
    QCoro::Task<> logout();

    // Sign-in calls ("register" is a C++ keyword, hence the trailing underscore)
    QCoro::Task<QString> login(QString username, QString password, QString url);
    QCoro::Task<bool> register_(QString username, QString password, QString url);

    // Signed-in calls
    QCoro::Task<QList<Entry>> getEntries();
    QCoro::Task<Entry> createNewEntry(NewEntry entry);
    QCoro::Task<Entry> saveEntry(Entry entry);
    QCoro::Task<bool> deleteEntry(Entry entry);
    QCoro::Task<QList<Tag>> getTags();
    QCoro::Task<Tag> createNewTag(NewTag tag);
    QCoro::Task<Tag> saveTag(Tag tag);
    QCoro::Task<bool> deleteTag(Tag tag);
    QCoro::Task<bool> delteAllUserData();

private:
    // Reads the session afresh, then sends one request with the bearer token; throws a
    // RequestFailure ("url or token undefined") without sending when either is missing.
    QCoro::Task<HttpResponse> sendAuthorised(QByteArray method, QString path, std::optional<QByteArray> body);

    std::shared_ptr<SessionStore> m_store;
    std::shared_ptr<HttpClient> m_http;
};

} // namespace lorvan
