/*
 * Gives repository tests a working ApiRepository with a local server behind it and a store that
 * logs its changes. A test scripts the server, calls signIn() where a session is needed, then uses
 * the repository.
 */
#pragma once

#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include "TestHttpServer.h"

#include <QStringList>

#include <memory>

namespace lorvan::test {

// Remembers the order of writes and removals, on top of an in-memory store.
class OrderRecordingStore : public MemorySessionStore {
public:
    QStringList changes;

    // The change is noted when the call is made, before the returned task has been awaited.
    QCoro::Task<> write(SessionKey key, QString value) override
    {
        changes.append(QStringLiteral("write ") + nameOf(key));
        return MemorySessionStore::write(key, std::move(value));
    }
    QCoro::Task<> remove(SessionKey key) override
    {
        changes.append(QStringLiteral("remove ") + nameOf(key));
        return MemorySessionStore::remove(key);
    }

private:
    static QString nameOf(SessionKey key)
    {
        switch (key) {
        case SessionKey::Token:
            return QStringLiteral("token");
        case SessionKey::Username:
            return QStringLiteral("username");
        case SessionKey::Url:
            return QStringLiteral("url");
        }
        // Reached only for a value outside the three enumerators.
        return {};
    }
};

// A repository talking to a real local server, with its session in memory.
struct RepositoryRig {
    TestHttpServer server;
    std::shared_ptr<OrderRecordingStore> store = std::make_shared<OrderRecordingStore>();
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    // Members are initialised in the order of declaration, so this has to stay below store and
    // http.
    ApiRepository repository{store, http};

    void signIn(const QString &token = QStringLiteral("tok-1"))
    {
        store->setValue(SessionKey::Token, token);
        // Points the session at the local server, so requests go there.
        store->setValue(SessionKey::Url, server.baseUrl());
        store->setValue(SessionKey::Username, QStringLiteral("ann"));
    }
};

} // namespace lorvan::test
