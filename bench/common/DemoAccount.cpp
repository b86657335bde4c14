/*
 * Sets up a signed-in session against a server filled with generated entries. The constructor only
 * prepares the server's arguments, so start() has to succeed first. After that changeData() writes
 * straight into the server's SQLite file, while signIn() logs in over HTTP with the password the
 * server was given.
 */
#include "DemoAccount.h"

#include "TaskRunner.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"

#include <sqlite3.h>

#include <cstdio>

namespace lorvan::bench {

namespace {

const QString password = QStringLiteral("bench-password");

} // namespace

DemoAccount::DemoAccount(int entries)
    : m_server({QStringLiteral("--demo-user"), user, QStringLiteral("--demo-password"), password,
                QStringLiteral("--demo-entries"), QString::number(entries)})
{
    m_server.process().setStandardErrorFile(QProcess::nullDevice());
}

bool DemoAccount::start()
{
    if (m_server.start())
        return true;
    std::fprintf(stderr, "lorvan-server did not start: %s\n", qPrintable(m_server.error()));
    return false;
}

bool DemoAccount::changeData(const QByteArray &sql) const
{
    sqlite3 *db = nullptr;
    const QByteArray path = m_server.databasePath().toUtf8();
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", path.constData(), sqlite3_errmsg(db));
        // SQLite usually hands back a handle even when opening fails, so it is closed here too,
        // after its message has been read.
        sqlite3_close(db);
        return false;
    }
    // Waits up to 10 seconds for a lock the running server holds instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    char *error = nullptr;
    // Stops at the first statement that fails; closing the connection then rolls back a
    // transaction left open.
    const bool done = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!done)
        std::fprintf(stderr, "cannot change the server's data: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return done;
}

std::shared_ptr<MemorySessionStore> DemoAccount::signIn() const
{
    auto store = std::make_shared<MemorySessionStore>();
    ApiRepository repository(store, std::make_shared<HttpClient>());
    test::runToEnd(repository.login(user, password, QStringLiteral("http://127.0.0.1:%1").arg(m_server.port())));
    return store;
}

QObject *objectProperty(QObject *object, const char *name)
{
    return object ? object->property(name).value<QObject *>() : nullptr;
}

int fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace lorvan::bench
