// The calls of a signed-in user: entries, tags and the deletion of all their data.
#include "repository/ApiRepository.h"

#include "http/HttpClient.h"
#include "json/Writer.h"
#include "repository/JsonRequest.h"
#include "repository/OffThread.h"
#include "repository/RequestAddress.h"
#include "repository/ResponseText.h"
#include "repository/exceptions/RequestFailure.h"
#include "repository/exceptions/SessionExpiredException.h"

namespace lorvan {

namespace {

// The whole collection, read from its answer.
struct EntriesOfAnswer {
    // Held by value, so the worker thread owns the answer and needs nothing from the frame of the
    // waiting coroutine.
    HttpResponse response;

    QList<Entry> operator()()
    {
        // The response is handed over here, so one object can be called only once. The document is
        // a local, so it is also freed on the thread that runs this call.
        const json::Document list = decodeResponseJson(std::move(response));
        return Entry::listFromJson(list.root());
    }
};

} // namespace

QCoro::Task<HttpResponse> ApiRepository::sendAuthorised(QByteArray method, QString path, std::optional<QByteArray> body)
{
    // Both values are read again for each request, so a logout or a sign-in with another address
    // counts from the next call on.
    const std::optional<QString> token = co_await getToken();
    const std::optional<QString> url = co_await getPresavedUrl();
    // Only a value that is not stored stops the call; an empty text counts as present and is used
    // as it is.
    if (!token || !url)
        throw RequestFailure::withText(QStringLiteral("url or token undefined"));
    HttpRequest request = makeJsonRequest(std::move(method), formRequestAddress(*url, path), std::move(body));
    // A stored token abc gives the header value "Bearer abc".
    request.headers.append({QByteArray("authorization"), "Bearer " + token->toUtf8()});
    // The status is not looked at here. Each caller has to check it before reading the body, which
    // lets getTags treat 401 in its own way.
    co_return co_await m_http->send(std::move(request));
}

QCoro::Task<QList<Entry>> ApiRepository::getEntries()
{
    HttpResponse response = co_await sendAuthorised("GET", QStringLiteral("/api/entries"), std::nullopt);
    // Checked before any work is handed to the thread pool, so a refused request throws here and
    // starts no worker.
    requireSuccess(response);
    // 100,000 entries take a few hundred milliseconds to decode and to make records of, and
    // as long again to free: a worker thread does both, so the window keeps drawing meanwhile.
    // g++ 12 frees a temporary twice when it shares an expression with co_await.
    auto reading = runOffThread(EntriesOfAnswer{std::move(response)});
    // Resumes on the caller's thread. An exception thrown while decoding on the worker is rethrown
    // here, so callers see it like one from any other call.
    co_return co_await std::move(reading);
}

QCoro::Task<Entry> ApiRepository::createNewEntry(NewEntry entry)
{
    const HttpResponse response
        = co_await sendAuthorised("POST", QStringLiteral("/api/entries"), json::writeCompact(entry.toMap()));
    requireSuccess(response);
    const json::Document created = decodeResponseJson(response);
    // The result is built from the server's answer, not from what was sent, so callers should go
    // on with the returned record.
    co_return Entry::fromMap(created.root());
}

QCoro::Task<Entry> ApiRepository::saveEntry(Entry entry)
{
    // The id becomes part of the path, so it is encoded first; the same holds for the other calls
    // that name one entry or tag.
    const QString path = QStringLiteral("/api/entries/") + encodePathSegment(entry.id);
    const HttpResponse response = co_await sendAuthorised("PUT", path, json::writeCompact(entry.toMap()));
    requireSuccess(response);
    const json::Document saved = decodeResponseJson(response);
    co_return Entry::fromMap(saved.root());
}

QCoro::Task<bool> ApiRepository::deleteEntry(Entry entry)
{
    const QString path = QStringLiteral("/api/entries/") + encodePathSegment(entry.id);
    const HttpResponse response = co_await sendAuthorised("DELETE", path, std::nullopt);
    requireSuccess(response);
    // Never false: a refusal has already thrown in requireSuccess, so callers must catch
    // exceptions rather than test the result.
    co_return true;
}

QCoro::Task<QList<Tag>> ApiRepository::getTags()
{
    HttpResponse response = co_await sendAuthorised("GET", QStringLiteral("/api/tags"), std::nullopt);
    // Has to come before requireSuccess, which would turn a 401 into a general RequestFailure. The
    // other calls in this group make no such distinction and report 401 as a RequestFailure.
    if (response.status == 401)
        throw SessionExpiredException();
    requireSuccess(response);
    // Decoded on the calling thread, unlike the entries.
    const json::Document list = decodeResponseJson(std::move(response));
    co_return Tag::listFromJson(list.root());
}

QCoro::Task<Tag> ApiRepository::createNewTag(NewTag tag)
{
    const HttpResponse response
        = co_await sendAuthorised("POST", QStringLiteral("/api/tags"), json::writeCompact(tag.toMap()));
    requireSuccess(response);
    const json::Document created = decodeResponseJson(response);
    co_return Tag::fromMap(created.root());
}

QCoro::Task<Tag> ApiRepository::saveTag(Tag tag)
{
    const QString path = QStringLiteral("/api/tags/") + encodePathSegment(tag.id);
    const HttpResponse response = co_await sendAuthorised("PUT", path, json::writeCompact(tag.toMap()));
    requireSuccess(response);
    const json::Document saved = decodeResponseJson(response);
    co_return Tag::fromMap(saved.root());
}

QCoro::Task<bool> ApiRepository::deleteTag(Tag tag)
{
    // Of the whole tag only the id is used; no body is sent.
    const QString path = QStringLiteral("/api/tags/") + encodePathSegment(tag.id);
    const HttpResponse response = co_await sendAuthorised("DELETE", path, std::nullopt);
    requireSuccess(response);
    co_return true;
}

QCoro::Task<bool> ApiRepository::delteAllUserData()
{
    const HttpResponse response
        = co_await sendAuthorised("DELETE", QStringLiteral("/api/users/me/delete_all_data"), std::nullopt);
    requireSuccess(response);
    // Only the server's data is concerned: the stored token, username and address stay as they
    // are.
    co_return true;
}

} // namespace lorvan
