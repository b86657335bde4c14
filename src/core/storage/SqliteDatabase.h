#pragma once

#include "errors/Error.h"

#include <QString>
#include <QStringView>

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lorvan {

// SQLite refused an operation. The text is SQLite's own message ("database is locked",
// "file is not a database"), prefixed with what was being done; the code is SQLite's primary
// result code (SQLITE_BUSY, SQLITE_NOTADB, ...), for callers that put it in their own words.
class SqliteError : public Error {
public:
    SqliteError(QString text, int code)
        : Error(std::move(text))
        , m_code(code)
    {
    }
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

// One prepared statement of a SqliteDatabase, which must outlive it. Parameters are numbered
// from 1, columns from 0; texts cross as UTF-8.
class SqliteStatement {
public:
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bind(int index, QStringView text);
    SqliteStatement &bindNull(int index);

    // Advances one row; false once the statement is done.
    bool step();
    // Runs a statement that returns no rows (or whose rows do not matter).
    void run();
    // Makes the statement ready to be bound and run again; the bindings are cleared.
    void reset();

    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    QString columnText(int column) const; // empty for NULL

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3 *database, sqlite3_stmt *statement);
    [[noreturn]] void fail(const char *doing, int code) const;

    sqlite3 *m_database = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// A connection to one SQLite database file, closed when it goes.
class SqliteDatabase {
public:
    enum class Access {
        ReadOnly,  // never writes the file
        ReadWrite, // the file must exist
        Create,    // read-write, made if it does not exist
    };

    // Throws SqliteError when the file cannot be opened as asked.
    SqliteDatabase(const QString &path, Access access);
    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;
    ~SqliteDatabase();

    // One statement; throws SqliteError for invalid SQL or a file that is not a database.
    SqliteStatement prepare(std::string_view sql);
    // Runs statements separated by semicolons that take no parameters.
    void execute(std::string_view sql);
    // Whether the database has a table of that name (which also proves that the file is a
    // database at all: SQLite reads nothing of it before the first statement).
    bool hasTable(QStringView name);

    qint64 lastInsertId() const;
    // How long a statement waits for another connection's lock before it fails; 0 (the
    // default) fails at once.
    void setBusyTimeout(int milliseconds);

private:
    [[noreturn]] void fail(const char *doing, int code) const;

    sqlite3 *m_database = nullptr;
};

} // namespace lorvan
