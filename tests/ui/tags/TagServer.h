#pragma once

#include "TestHttpServer.h"
#include "repository/MemorySessionStore.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>

#include <memory>

namespace lorvan::test {

// Small helpers for scripting the collection server of the tag screen tests.

// A signed-in session against this server.
inline std::shared_ptr<MemorySessionStore> signedInStore(const TestHttpServer &server)
{
    auto store = std::make_shared<MemorySessionStore>();
    store->setValue(SessionKey::Token, QStringLiteral("token-1"));
    store->setValue(SessionKey::Url, server.baseUrl());
    store->setValue(SessionKey::Username, QStringLiteral("ada"));
    return store;
}

inline QJsonObject tagObject(const QString &id, const QString &name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

// The JSON text of a tag list, from (id, name) pairs in order.
inline QByteArray tagListJson(const QList<QPair<QString, QString>> &tags)
{
    QJsonArray list;
    for (const auto &[id, name] : tags)
        list.append(tagObject(id, name));
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// `count` tags named "tag 1", "tag 2", ... with ids "t1", "t2", ...
inline QByteArray numberedTagsJson(int count)
{
    QList<QPair<QString, QString>> tags;
    for (int i = 1; i <= count; ++i)
        tags.append({QStringLiteral("t%1").arg(i), QStringLiteral("tag %1").arg(i)});
    return tagListJson(tags);
}

inline ScriptedAnswer tagAnswer(const QString &id, const QString &name)
{
    return ScriptedAnswer::json(200, QJsonDocument(tagObject(id, name)).toJson(QJsonDocument::Compact));
}

} // namespace lorvan::test
