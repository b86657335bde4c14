// The SQLite connection and statements: what they give back, and SQLite's refusals as errors
// with its own words and code.
#include "storage/SqliteDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace lorvan;

// Each test works on a database in its own temporary folder. Refusals are expected as SqliteError
// exceptions, so calls that return normally need no further check of success.
class SqliteDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void writesAndReadsBackWhatWasBound();
    void refusesWithSqlitesWordsAndCode();
    void readOnlyConnectionsNeverWrite();
    void aMovedStatementStillSteps();
};

void SqliteDatabaseTest::writesAndReadsBackWhatWasBound()
{
    QTemporaryDir folder;
    SqliteDatabase database(folder.filePath(QStringLiteral("made.sqlite")), SqliteDatabase::Access::Create);
    QVERIFY(!database.hasTable(u"notes"));
    // Asking for a table that does not exist is an ordinary "no", not an error.
    database.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, size INTEGER, text TEXT); CREATE INDEX by_size ON "
                     "notes (size)");
    QVERIFY(database.hasTable(u"notes"));
    QVERIFY(!database.hasTable(u"by_size")); // an index is no table

    SqliteStatement insert = database.prepare("INSERT INTO notes (size, text) VALUES (?1, ?2)");
    const QString text = QStringLiteral("ünïcödé 🙂 \"quoted\"\nsecond line");
    // 9007199254740993 is 2 to the power of 53 plus 1, the first whole number a double cannot
    // hold, so a value passed through floating point would come back changed.
    insert.bind(1, Q_INT64_C(9007199254740993)).bind(2, text).run();
    QCOMPARE(database.lastInsertId(), 1);
    // SQLite takes new bindings only on a statement that has been reset after its last run.
    insert.reset();
    insert.bind(1, -1).bindNull(2).run(); // reset cleared the bindings: nothing left from the first row
    QCOMPARE(database.lastInsertId(), 2);

    SqliteStatement select = database.prepare("SELECT size, text FROM notes ORDER BY id");
    QVERIFY(select.step());
    QCOMPARE(select.columnInt(0), Q_INT64_C(9007199254740993));
    QCOMPARE(select.columnText(1), text);
    QVERIFY(!select.isNull(1));
    QVERIFY(select.step());
    QCOMPARE(select.columnInt(0), -1);
    // An empty QString and a null one compare as equal, so the text alone cannot tell NULL from an
    // empty string; isNull can.
    QVERIFY(select.isNull(1));
    QCOMPARE(select.columnText(1), QString());
    QVERIFY(!select.step());
}

void SqliteDatabaseTest::refusesWithSqlitesWordsAndCode()
{
    QTemporaryDir folder;
    // Turns a refusal into a text and code to compare. When nothing is thrown it returns "(no
    // error)" and SQLITE_OK, so a missing refusal shows up as a mismatch.
    const auto failure = [](auto operation) -> std::pair<QString, int> {
        try {
            operation();
        } catch (const SqliteError &error) {
            return {error.text(), error.code()};
        }
        return {QStringLiteral("(no error)"), SQLITE_OK};
    };
    const QString missing = folder.filePath(QStringLiteral("missing.sqlite"));
    // ReadWrite opens only a file that exists; the check that follows makes sure that the failed
    // attempt did not create one.
    QCOMPARE(failure([&] { SqliteDatabase(missing, SqliteDatabase::Access::ReadWrite); }),
             std::make_pair(QStringLiteral("open the database: unable to open database file"), SQLITE_CANTOPEN));
    QVERIFY(!QFileInfo::exists(missing));

    SqliteDatabase database(folder.filePath(QStringLiteral("made.sqlite")), SqliteDatabase::Access::Create);
    QCOMPARE(failure([&] { database.prepare("SELEC 1"); }),
             std::make_pair(QStringLiteral("prepare a statement: near \"SELEC\": syntax error"), SQLITE_ERROR));
    database.execute("CREATE TABLE unique_names (name TEXT UNIQUE); INSERT INTO unique_names VALUES ('a')");
    // The name is already there from the statements above. The expected code is the general
    // SQLITE_CONSTRAINT; which constraint failed is told by the text.
    QCOMPARE(failure([&] { database.execute("INSERT INTO unique_names VALUES ('a')"); }),
             std::make_pair(QStringLiteral("run statements: UNIQUE constraint failed: unique_names.name"),
                            SQLITE_CONSTRAINT));
    SqliteStatement insert = database.prepare("INSERT INTO unique_names VALUES (?1)");
    // The statement has one parameter and SQLite counts them from 1, so 2 is out of range.
    QCOMPARE(failure([&] { insert.bind(2, QStringLiteral("b")); }),
             std::make_pair(QStringLiteral("bind a text: column index out of range"), SQLITE_RANGE));
}

void SqliteDatabaseTest::readOnlyConnectionsNeverWrite()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("made.sqlite"));
    // The temporary connection creates the table and is closed at once, because a read-only
    // connection could not create the file itself.
    SqliteDatabase(path, SqliteDatabase::Access::Create).execute("CREATE TABLE t (x INTEGER)");
    SqliteDatabase reader(path, SqliteDatabase::Access::ReadOnly);
    QVERIFY(reader.hasTable(u"t"));
    QVERIFY_THROWS_EXCEPTION(SqliteError, reader.execute("INSERT INTO t VALUES (1)"));
}

void SqliteDatabaseTest::aMovedStatementStillSteps()
{
    QTemporaryDir folder;
    SqliteDatabase first(folder.filePath(QStringLiteral("made.sqlite")), SqliteDatabase::Access::Create);
    SqliteDatabase database = std::move(first);
    SqliteStatement statement = database.prepare("SELECT 41 + 1");
    // Both the connection and the statement are moved before use. The objects moved from are still
    // destroyed at the end, so each handle must have passed to its new owner, or it would be
    // released twice.
    SqliteStatement moved = std::move(statement);
    QVERIFY(moved.step());
    QCOMPARE(moved.columnInt(0), 42);
}

QTEST_GUILESS_MAIN(SqliteDatabaseTest)
#include "SqliteDatabaseTest.moc"
