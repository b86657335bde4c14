#pragma once

// A repository talking to a real local HTTP server, with a session store that already
// holds that server's URL (and a token, when signed in).

#include "PostedSteps.h"
#include "RecordingSessionStore.h"
#include "TestHttpServer.h"

#include "domain/Entry.h"
#include "domain/Tag.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"

#include <QCoreApplication>
#include <QStringList>

namespace lorvan {

// What the session store holds when a test starts.
enum class Stored { Nothing, UrlAndUsername, SignedIn };

struct ServerFixture {
    explicit ServerFixture(Stored stored = Stored::SignedIn)
    {
        if (stored != Stored::Nothing) {
            store->setValue(SessionKey::Url, server.baseUrl());
            store->setValue(SessionKey::Username, QStringLiteral("ann"));
        }
        if (stored == Stored::SignedIn)
            store->setValue(SessionKey::Token, QStringLiteral("t0k3n"));
    }

    // "GET /api/tags", ... for every request received so far.
    QStringList requestLines() const
    {
        QStringList lines;
        for (const auto &request : server.requests())
            lines << QString::fromLatin1(request.method + ' ' + request.target);
        return lines;
    }

    test::TestHttpServer server;
    std::shared_ptr<RecordingSessionStore> store = std::make_shared<RecordingSessionStore>();
    std::shared_ptr<ApiRepository> repository = std::make_shared<ApiRepository>(store, std::make_shared<HttpClient>());
};

// JSON the server answers with. The test names need no escaping.
inline QByteArray tagJson(const Tag &tag)
{
    return "{\"id\":\"" + tag.id.toUtf8() + "\",\"name\":\"" + tag.name.toUtf8() + "\"}";
}

inline QByteArray tagsJson(const QList<Tag> &tags)
{
    QByteArrayList items;
    for (const Tag &tag : tags)
        items << tagJson(tag);
    return '[' + items.join(',') + ']';
}

inline QByteArray entryJson(const Entry &entry)
{
    QByteArrayList tags;
    for (const Tag &tag : entry.tags)
        tags << tagJson(tag);
    return "{\"id\":\"" + entry.id.toUtf8() + "\",\"name\":\"" + entry.name.toUtf8() + "\",\"url\":\""
        + entry.url.toUtf8() + "\",\"notes\":" + (entry.notes ? '"' + entry.notes->toUtf8() + '"' : "null")
        + ",\"tags\":[" + tags.join(',') + "]}";
}

inline QByteArray entriesJson(const QList<Entry> &entries)
{
    QByteArrayList items;
    for (const Entry &entry : entries)
        items << entryJson(entry);
    return '[' + items.join(',') + ']';
}

inline Entry makeEntry(const QString &id, const QString &name)
{
    return Entry{id,
                 name,
                 QStringLiteral("https://example.org/") + id,
                 QStringLiteral("notes ") + id,
                 {Tag{QStringLiteral("t1"), QStringLiteral("news")}}};
}

} // namespace lorvan
