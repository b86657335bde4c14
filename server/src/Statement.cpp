/*
 * Wraps a prepared SQLite statement, finalizes it on destruction and turns failures into
 * DatabaseError. The usual order is bind, then step() or run(), then reset() before binding again;
 * columns may be read only after step() has returned true. The connection is borrowed and must
 * outlive the statement.
 */
#include "Statement.h"

#include <sqlite3.h>

namespace lorvan {

Statement::Statement(sqlite3 *db, std::string_view sql)
    : m_db(db)
{
    // On failure SQLite leaves the handle null, so nothing leaks although the destructor does not
    // run.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        fail("prepare");
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db)
    , m_statement(other.m_statement)
{
    // Finalizing null does nothing, so the statement is finalized once.
    other.m_statement = nullptr;
}

Statement &Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away after the
    // call.
    if (sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bind(int index, const std::optional<std::string> &text)
{
    // The explicit view selects the text overload; a plain std::string would be ambiguous between
    // it and this one.
    if (text)
        return bind(index, std::string_view(*text));
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bindBlob(int index, const void *data, std::size_t size)
{
    if (sqlite3_bind_blob64(m_statement, index, data, size, SQLITE_TRANSIENT) != SQLITE_OK)
        fail("bind");
    return *this;
}

bool Statement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    fail("step");
}

void Statement::run()
{
    while (step()) { }
}

void Statement::reset()
{
    // The result is ignored because it repeats the error of the last step, which step() has
    // already thrown.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::columnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string Statement::columnText(int column) const
{
    // The text is fetched before its size, since fetching may convert the value and change the
    // byte count.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::optional<std::string> Statement::columnOptionalText(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::nullopt;
    return columnText(column);
}

void Statement::fail(const char *what) const
{
    throw DatabaseError(std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(m_db));
}

} // namespace lorvan
