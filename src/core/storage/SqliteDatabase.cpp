/*
 * Wraps SQLite's C interface in two movable owners, one for a connection and one for a statement
 * prepared on it. A statement is bound, stepped, read by column while step() gives true, and reset
 * before it is bound again. Failures in opening, preparing, binding, stepping and executing are
 * thrown as SqliteError. A statement keeps a plain pointer to its connection for the error text,
 * so it has to be gone before the connection closes.
 */
#include "storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace lorvan {

namespace {

// "prepare a statement: database is locked"
QString sqliteErrorText(sqlite3 *database, const char *doing, int code)
{
    const char *message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(doing), QString::fromUtf8(message));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *database, sqlite3_stmt *statement)
    : m_database(database)
    , m_statement(statement)
{
}

// The source is left with null, which sqlite3_finalize ignores, so the statement is finalised
// once.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_database(other.m_database)
    , m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // Without this test, self-assignment would finalise the statement and then keep the dead
    // pointer.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_database = other.m_database;
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    if (const int code = sqlite3_bind_int64(m_statement, index, value); code != SQLITE_OK)
        fail("bind a value", code);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone once this method returns.
    if (const int code = sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
        code != SQLITE_OK)
        fail("bind a text", code);
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    if (const int code = sqlite3_bind_null(m_statement, index); code != SQLITE_OK)
        fail("bind a value", code);
    return *this;
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Other codes, such as SQLITE_BUSY once the busy timeout has run out, end here; fail() throws,
    // so no return follows.
    fail("run a statement", code);
}

void SqliteStatement::run()
{
    while (step()) { }
}

void SqliteStatement::reset()
{
    // The code returned here repeats a failure step() has already thrown. Bindings survive a
    // reset, hence the second call: a parameter not bound again counts as NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::columnText(int column) const
{
    // The text is fetched before its length: fetching may convert the value to UTF-8, and the byte
    // count then fits that form. NULL gives an empty string; isNull() tells the two apart.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

void SqliteStatement::fail(const char *doing, int code) const
{
    // The low byte is the primary code: 779 (SQLITE_CORRUPT_INDEX) becomes 11, SQLITE_CORRUPT,
    // which callers can compare with.
    throw SqliteError(sqliteErrorText(m_database, doing, code), code & 0xff);
}

SqliteDatabase::SqliteDatabase(const QString &path, Access access)
{
    // SQLite then does no locking of its own for this connection, so two threads must not use it
    // at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (access) {
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Access::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &m_database, flags, nullptr);
    if (code != SQLITE_OK) {
        // A handle is given even when opening fails, with the message in it.
        const QString text = sqliteErrorText(m_database, "open the database", code);
        // Closed only after the text was copied out of the handle, and closed here because a
        // throwing constructor runs no destructor.
        sqlite3_close(std::exchange(m_database, nullptr));
        throw SqliteError(text, code & 0xff);
    }
}

SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : m_database(std::exchange(other.m_database, nullptr))
{
}

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept
{
    if (this != &other) {
        sqlite3_close(m_database);
        m_database = std::exchange(other.m_database, nullptr);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase()
{
    // Every statement is finalised by then (they must not outlive the connection), so the
    // plain close succeeds.
    sqlite3_close(m_database);
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    sqlite3_stmt *statement = nullptr;
    // The length is passed, so sql needs no terminator. Only the first statement in it is
    // compiled; execute() takes several.
    if (const int code = sqlite3_prepare_v2(m_database, sql.data(), int(sql.size()), &statement, nullptr);
        code != SQLITE_OK)
        fail("prepare a statement", code);
    return SqliteStatement(m_database, statement);
}

void SqliteDatabase::execute(std::string_view sql)
{
    const std::string text(sql); // sqlite3_exec wants it terminated
    // Stops at the first statement that fails; execute() itself undoes nothing that ran before it.
    if (const int code = sqlite3_exec(m_database, text.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        fail("run statements", code);
}

bool SqliteDatabase::hasTable(QStringView name)
{
    SqliteStatement statement = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    statement.bind(1, name);
    return statement.step();
}

qint64 SqliteDatabase::lastInsertId() const
{
    // Inserts into WITHOUT ROWID tables, such as the link results, do not change this number.
    return sqlite3_last_insert_rowid(m_database);
}

void SqliteDatabase::setBusyTimeout(int milliseconds)
{
    // Zero or less turns waiting off, and a locked file then fails at once.
    sqlite3_busy_timeout(m_database, milliseconds);
}

void SqliteDatabase::fail(const char *doing, int code) const
{
    throw SqliteError(sqliteErrorText(m_database, doing, code), code & 0xff);
}

} // namespace lorvan
