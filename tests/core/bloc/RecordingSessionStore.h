#pragma once

// An in-memory session store that notes every operation and can hold reads back, so a test
// can see when the store is touched and let handlers overlap at a wait it controls.

#include "repository/MemorySessionStore.h"

#include <QCoroSignal>
#include <QObject>
#include <QStringList>

namespace lorvan {

class RecordingSessionStore : public QObject, public MemorySessionStore {
    Q_OBJECT

public:
    using MemorySessionStore::MemorySessionStore;

    QStringList operations; // "read token", "remove token", ...

    // While held, reads take the value at their start but answer only on releaseReads().
    void holdReads() { m_holding = true; }
    void releaseReads()
    {
        m_holding = false;
        emit released();
    }

    QCoro::Task<std::optional<QString>> read(SessionKey key) override
    {
        operations << QStringLiteral("read ") + keyName(key);
        const bool hold = m_holding;
        std::optional<QString> answer = co_await MemorySessionStore::read(key);
        if (hold)
            co_await qCoro(this, &RecordingSessionStore::released);
        co_return answer;
    }

    QCoro::Task<> write(SessionKey key, QString value) override
    {
        operations << QStringLiteral("write ") + keyName(key);
        co_await MemorySessionStore::write(key, std::move(value));
    }

    QCoro::Task<> remove(SessionKey key) override
    {
        operations << QStringLiteral("remove ") + keyName(key);
        co_await MemorySessionStore::remove(key);
    }

signals:
    void released();

private:
    static QString keyName(SessionKey key)
    {
        switch (key) {
        case SessionKey::Token:
            return QStringLiteral("token");
        case SessionKey::Username:
            return QStringLiteral("username");
        case SessionKey::Url:
            return QStringLiteral("url");
        }
        return QString();
    }

    bool m_holding = false;
};

} // namespace lorvan
