// The results of link checks kept on this machine: read back as recorded, replaced by later
// checks, found by any written form of their URL, forgotten for good, kept apart for each
// account, and a file the store cannot use set aside rather than lost or trusted.
#include "storage/LinkHealthStore.h"

#include "errors/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace lorvan;

namespace {

// A fixed UTC moment whose 589 milliseconds are not a round number, so a store that cut times down
// to whole seconds would fail the comparisons.
const QDateTime t0(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);

// The final URL comes last here, although the struct holds it before the reason, so that calls for
// links that led nowhere else can leave it out and get an empty string.
StoredLinkHealth result(const QString &url, StoredLinkClass linkClass, int status, const QString &reason,
                        const QDateTime &checkedAt, const QString &finalUrl = {})
{
    return StoredLinkHealth{url, linkClass, status, finalUrl, reason, checkedAt};
}

// Puts results in one known order, so the comparisons do not depend on the order in which all()
// returns them. The list is taken by value, which leaves the caller's own list as it was.
QList<StoredLinkHealth> sortedByUrl(QList<StoredLinkHealth> results)
{
    std::sort(results.begin(), results.end(), [](const auto &a, const auto &b) { return a.url < b.url; });
    return results;
}

// Everything SQLite keeps of the database on disk: the file and its write-ahead log.
QByteArray bytesOnDisk(const QString &path)
{
    QByteArray bytes;
    // Rows just written may be in the write-ahead log alone, so a search of the main file could
    // miss them. A log that does not exist adds nothing.
    for (const QString &name : {path, path + QStringLiteral("-wal")}) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a caller that
// compares contents has to check first that it got some.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates first, so shorter content leaves no tail of the old file behind. A failed check here
// returns from this helper only: the test is marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Builds the same list for the same count on every call. The article number is i itself, so URLs
// stay distinct even though hosts repeat: 0 and 500 share host0 but differ in their path.
QList<StoredLinkHealth> manyResults(int count)
{
    QList<StoredLinkHealth> results;
    results.reserve(count);
    constexpr StoredLinkClass classes[] = {StoredLinkClass::Ok, StoredLinkClass::Moved, StoredLinkClass::Gone,
                                           StoredLinkClass::Failing, StoredLinkClass::Unsure};
    for (int i = 0; i < count; ++i) {
        const QString url = QStringLiteral("https://host%1.example/articles/%2?from=list").arg(i % 500).arg(i);
        const StoredLinkClass linkClass = classes[i % 5];
        // The five classes take turns by i. For i = 3 the class is Failing and the status 0; for i
        // = 301 it is Moved, with status 200 + 1 = 201 and a final URL ending in "&moved=1". Each
        // result is 997 ms older than the one before.
        results.append(result(url, linkClass, linkClass == StoredLinkClass::Failing ? 0 : 200 + i % 300,
                              QStringLiteral("Reason %1").arg(i), t0.addMSecs(-qint64(i) * 997),
                              linkClass == StoredLinkClass::Moved ? url + QStringLiteral("&moved=1") : QString()));
    }
    return results;
}

} // namespace

// Most tests open a store on a path in a temporary folder of their own, so they share no results
// and can run in any order. Those that go through forAccount find their folder through
// XDG_DATA_HOME instead, which is set for the whole process: initTestCase points it at m_data, and
// a test that changes it has to put it back. Reading is often done through a second store on the
// same path, which shows what reached the file.
class LinkHealthStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the other tests, so the data folder is in place when
    // they start.
    void initTestCase();
    void keepsReadsAndReplacesResults();
    void oneFailedResultKeepsNoneOfItsList();
    void tellsWhichLinksWereCheckedSinceATime();
    void forgetsResultsAndTheirBytes();
    void keepsAccountsApart();
    void aSecondStoreOnTheFileSeesTheFirstOnesResults();
    void setsAsideAFileItCannotUse_data();
    void setsAsideAFileItCannotUse();
    void keepsAHundredThousandResults();
    void movesResultsOutOfTheDoubledFolder_data();
    void movesResultsOutOfTheDoubledFolder();

private:
    // Stands in for the user's data folder. As a member it lasts as long as the test object, and
    // the folder is removed along with it.
    QTemporaryDir m_data;
};

void LinkHealthStoreTest::initTestCase()
{
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
}

void LinkHealthStoreTest::keepsReadsAndReplacesResults()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results.sqlite"));
    const QDateTime t1 = t0.addSecs(60);
    {
        // The store lives in a block of its own, so it is closed before the same path is opened
        // again below.
        LinkHealthStore store(path);
        QVERIFY(store.setAsidePath().isEmpty());
        QCOMPARE(store.all(), QList<StoredLinkHealth>());
        store.record({
            result(QStringLiteral("HTTP://Example.ORG:80"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t0),
            result(QStringLiteral("https://moved.example/old"), StoredLinkClass::Moved, 301,
                   QStringLiteral("Moved for good"), t0.addMSecs(1), QStringLiteral("https://moved.example/New")),
            result(QStringLiteral("https://gone.example/päge?q=ü"), StoredLinkClass::Gone, 404,
                   QStringLiteral("Not found (404) — «ünïcödé» 🙂"), t0.toOffsetFromUtc(7200)),
            result(QStringLiteral("https://nowhere.example/"), StoredLinkClass::Failing, 0,
                   QStringLiteral("No answer within 10 s"), t0),
            result(QStringLiteral("https://careful.example/"), StoredLinkClass::Unsure, 403,
                   QStringLiteral("Refused the check (403)"), t0),
        });
    }

    LinkHealthStore store(path); // read back from the file, not from anything the store kept
    // Listed in the order sortedByUrl gives, since the lists are compared entry by entry: "http:"
    // comes before "https:" because a colon sorts before an "s".
    const QList<StoredLinkHealth> expected{
        result(QStringLiteral("http://example.org/"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t0),
        result(QStringLiteral("https://careful.example/"), StoredLinkClass::Unsure, 403,
               QStringLiteral("Refused the check (403)"), t0),
        result(QStringLiteral("https://gone.example/päge?q=ü"), StoredLinkClass::Gone, 404,
               QStringLiteral("Not found (404) — «ünïcödé» 🙂"), t0),
        result(QStringLiteral("https://moved.example/old"), StoredLinkClass::Moved, 301,
               QStringLiteral("Moved for good"), t0.addMSecs(1), QStringLiteral("https://moved.example/New")),
        result(QStringLiteral("https://nowhere.example/"), StoredLinkClass::Failing, 0,
               QStringLiteral("No answer within 10 s"), t0),
    };
    const QList<StoredLinkHealth> all = sortedByUrl(store.all());
    QCOMPARE(all, expected);
    // Two QDateTime values are equal when they mean the same moment, whatever their zone, so the
    // comparison above cannot tell whether times come back in UTC. That is checked here; 590
    // belongs to the one result recorded at t0 plus 1 ms.
    for (const StoredLinkHealth &kept : all) {
        QCOMPARE(kept.checkedAt.timeSpec(), Qt::UTC);
        QCOMPARE(kept.checkedAt.time().msec(), kept.checkedAt == t0 ? 589 : 590);
    }

    // Any written form of a link finds it, under the text it was asked with.
    const QHash<QString, StoredLinkHealth> found
        = store.resultsFor({QStringLiteral("http://example.org/"), QStringLiteral("http://EXAMPLE.org"),
                            QStringLiteral("https://unknown.example/"), QStringLiteral("https://moved.example/OLD")});
    // Four texts were asked for and two are found. Capitals in the host make no difference, but
    // "/OLD" is not "/old", because the case of a path counts. Links without a result are left out
    // of the hash.
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.value(QStringLiteral("http://example.org/")), expected[0]);
    QCOMPARE(found.value(QStringLiteral("http://EXAMPLE.org")), expected[0]);

    // A later check replaces the earlier one; of two in one list the later is kept.
    store.record({
        result(QStringLiteral("http://example.org"), StoredLinkClass::Gone, 410, QStringLiteral("Gone (410)"), t1),
        result(QStringLiteral("https://careful.example"), StoredLinkClass::Unsure, 429, QStringLiteral("Busy"), t1),
        result(QStringLiteral("https://careful.example/"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t1),
    });
    // Only the first two entries change. Both results for careful.example carry the time t1, so it
    // is their place in the list that decides: the 200 comes after the 429 and wins.
    QList<StoredLinkHealth> replaced = expected;
    replaced[0]
        = result(QStringLiteral("http://example.org/"), StoredLinkClass::Gone, 410, QStringLiteral("Gone (410)"), t1);
    replaced[1]
        = result(QStringLiteral("https://careful.example/"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t1);
    QCOMPARE(sortedByUrl(store.all()), replaced);
}

void LinkHealthStoreTest::oneFailedResultKeepsNoneOfItsList()
{
    QTemporaryDir folder;
    LinkHealthStore store(folder.filePath(QStringLiteral("results.sqlite")));
    const StoredLinkHealth first
        = result(QStringLiteral("https://first.example/"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t0);
    store.record({first});
    // The result without a time is last on purpose: the two before it are valid and could already
    // have been written when the third is refused. The first of them would also have replaced the
    // stored 200 with a 404.
    QVERIFY_THROWS_EXCEPTION(
        StoreError,
        store.record({result(QStringLiteral("https://first.example/"), StoredLinkClass::Gone, 404, QString(), t0),
                      result(QStringLiteral("https://second.example/"), StoredLinkClass::Ok, 200, QString(), t0),
                      result(QStringLiteral("https://untimed.example/"), StoredLinkClass::Ok, 200, QString(), {})}));
    // Comparing the whole record shows that the earlier result is back unchanged, not merely that
    // the count is still one.
    QCOMPARE(store.all(), QList<StoredLinkHealth>{first});
    // The store is still usable after the failure.
    store.record({result(QStringLiteral("https://second.example/"), StoredLinkClass::Ok, 200, QString(), t0)});
    QCOMPARE(store.all().size(), 2);
}

void LinkHealthStoreTest::tellsWhichLinksWereCheckedSinceATime()
{
    QTemporaryDir folder;
    LinkHealthStore store(folder.filePath(QStringLiteral("results.sqlite")));
    const QDateTime now = t0;
    const QDateTime weekAgo = now.addDays(-7);
    struct Case {
        const char *url;
        QDateTime checkedAt;
        bool recent;
    };
    // The limit itself counts as recent. With now at 09:26:53.589 on 14 March, a check at
    // 09:26:53.589 on 7 March is in and one at .588 is out.
    const Case cases[] = {
        {"https://eight-days.example/", now.addDays(-8), false},
        {"https://week-and-a-second.example/", weekAgo.addSecs(-1), false},
        {"https://week-and-a-millisecond.example/", weekAgo.addMSecs(-1), false},
        {"https://exactly-a-week.example/", weekAgo, true},
        {"https://week-less-a-second.example/", weekAgo.addSecs(1), true},
        {"https://yesterday.example/", now.addDays(-1), true},
        {"https://just-now.example/", now, true},
        // A clock set wrong once: a time ahead of now still counts as recent.
        {"https://tomorrow.example/", now.addDays(1), true},
        // Given in another zone: two hours ahead of UTC, yet just inside the week.
        {"https://other-zone.example/", weekAgo.addSecs(1).toOffsetFromUtc(7200), true},
    };
    QList<StoredLinkHealth> results;
    // One set holds the URLs expected from the week's limit, the other all of them, for the
    // question asked without a limit.
    QSet<QString> recent, every;
    for (const Case &c : cases) {
        const QString url = QString::fromLatin1(c.url);
        results.append(result(url, StoredLinkClass::Ok, 200, QString(), c.checkedAt));
        every.insert(url);
        if (c.recent)
            recent.insert(url);
    }
    store.record(results);
    QCOMPARE(store.checkedSince(weekAgo), recent);
    QCOMPARE(store.checkedSince(weekAgo.toOffsetFromUtc(-5 * 3600)), recent); // the same moment
    // The latest check lies one day ahead of now, so a limit two days ahead leaves nothing.
    QCOMPARE(store.checkedSince(now.addDays(2)), QSet<QString>());
    // An invalid QDateTime sets no lower limit, so each recorded link comes back.
    QCOMPARE(store.checkedSince(QDateTime()), every);

    // A check again today moves an old link among the recent ones; its URL comes back normalised.
    store.record({result(QStringLiteral("HTTPS://Eight-Days.example"), StoredLinkClass::Gone, 404, QString(), now)});
    recent.insert(QStringLiteral("https://eight-days.example/"));
    QCOMPARE(store.checkedSince(weekAgo), recent);
}

void LinkHealthStoreTest::forgetsResultsAndTheirBytes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results.sqlite"));
    LinkHealthStore store(path);
    QList<StoredLinkHealth> results;
    // The results to keep show that forgetting two links leaves the others alone, and they give
    // the file enough content for it to shrink visibly once everything is forgotten.
    for (int i = 0; i < 300; ++i)
        results.append(result(QStringLiteral("https://keep.example/%1").arg(i), StoredLinkClass::Ok, 200,
                              QStringLiteral("Answered"), t0));
    results.append(result(QStringLiteral("https://forget-me.example/one"), StoredLinkClass::Gone, 404,
                          QStringLiteral("Not found (404)"), t0));
    results.append(result(QStringLiteral("https://forget-me.example/two"), StoredLinkClass::Moved, 301,
                          QStringLiteral("Moved for good"), t0, QStringLiteral("https://forget-me.example/three")));
    store.record(results);
    // Shows that the search can find a stored URL at all. Without this the later check that the
    // bytes are gone would pass even if it looked in the wrong place.
    QVERIFY(bytesOnDisk(path).contains("forget-me.example/one"));

    // One URL is written in capitals and one was never recorded; the first must still match and
    // the second must be passed over without an error.
    store.forget({QStringLiteral("HTTPS://FORGET-ME.example/one"), QStringLiteral("https://never-checked.example/"),
                  QStringLiteral("https://forget-me.example/two")});
    QCOMPARE(store.all().size(), 300);
    QCOMPARE(store.resultsFor({QStringLiteral("https://forget-me.example/one")}).size(), 0);
    QCOMPARE(store.resultsFor({QStringLiteral("https://keep.example/7")}).size(), 1);
    // SQLite by default leaves the content of deleted rows in the file until the space is used
    // again, so an empty query result proves little. The search is for the host alone and so also
    // covers "/three", which was stored only as a final URL.
    QVERIFY(!bytesOnDisk(path).contains("forget-me.example"));

    // Measured with the write-ahead log included, as is the size afterwards, so moving bytes from
    // one file to the other does not count as shrinking.
    const qint64 sizeBefore = bytesOnDisk(path).size();
    store.forgetAll();
    QCOMPARE(store.all(), QList<StoredLinkHealth>());
    QCOMPARE(store.checkedSince(QDateTime()), QSet<QString>());
    const QByteArray left = bytesOnDisk(path);
    QVERIFY(!left.contains("keep.example"));
    QVERIFY2(left.size() < sizeBefore,
             qPrintable(QStringLiteral("%1 bytes left of %2").arg(left.size()).arg(sizeBefore)));

    // Still empty when opened again, and still usable.
    LinkHealthStore again(path);
    QCOMPARE(again.all(), QList<StoredLinkHealth>());
    again.record({results.first()});
    QCOMPARE(again.all(), QList<StoredLinkHealth>{results.first()});
}

void LinkHealthStoreTest::keepsAccountsApart()
{
    struct Account {
        QString server, user;
    };
    // The first two differ only in the user, the first and third only in the server, so a path
    // made from just one of the two would make a pair of accounts collide.
    const Account accounts[] = {
        {QStringLiteral("https://links.example.org"), QStringLiteral("alice.walker")},
        {QStringLiteral("https://links.example.org"), QStringLiteral("bob.stone")},
        {QStringLiteral("https://other.example.net:8443/lorvan"), QStringLiteral("alice.walker")},
    };
    QSet<QString> paths;
    for (int i = 0; i < 3; ++i) {
        LinkHealthStore store = LinkHealthStore::forAccount(accounts[i].server, accounts[i].user);
        QCOMPARE(store.path(), LinkHealthStore::pathForAccount(accounts[i].server, accounts[i].user));
        paths.insert(store.path());
        // Each account records the same URL with a reason of its own, so a mix-up would show as a
        // wrong reason or an overwritten result.
        store.record({result(QStringLiteral("https://shared.example/"), StoredLinkClass::Ok, 200,
                             QStringLiteral("Account %1").arg(i), t0)});
    }
    QCOMPARE(paths.size(), 3);

    const QString folder = QFileInfo(*paths.begin()).absolutePath();
    QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("link-health"));
    QVERIFY(folder.startsWith(m_data.path() + u'/'));
    // Qt reports the rights of the owner and those of the current user as separate flags, and both
    // are set when the user owns the folder. The comparison is exact, so a single right for the
    // group or for others fails it.
    constexpr QFile::Permissions ownerOnly
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    QCOMPARE(QFileInfo(folder).permissions(), ownerOnly);
    for (const QString &path : paths) {
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[0-9a-f]{64}\\.sqlite$")).match(QFileInfo(path).fileName()).hasMatch(),
            qPrintable(path));
        // Takes away the rights that may be there and expects nothing to remain. Mode 0600 leaves
        // no flag, while 0644 would leave reading by the group and by others.
        QCOMPARE(QFileInfo(path).permissions()
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
    }

    // Each account reads its own results only; the same server written another way is the same
    // account.
    LinkHealthStore first
        = LinkHealthStore::forAccount(QStringLiteral("HTTPS://Links.Example.org:443"), QStringLiteral("alice.walker"));
    QCOMPARE(first.path(), LinkHealthStore::pathForAccount(accounts[0].server, accounts[0].user));
    for (int i = 0; i < 3; ++i) {
        const QList<StoredLinkHealth> own = LinkHealthStore::forAccount(accounts[i].server, accounts[i].user).all();
        QCOMPARE(own.size(), 1);
        QCOMPARE(own.first().reason, QStringLiteral("Account %1").arg(i));
    }
    // Neither the server nor the user is in any file, by name or inside.
    const QStringList names = QDir(folder).entryList(QDir::Files);
    // There may be more than three files, since the store opened above is still open and SQLite
    // can keep its log and shared memory files beside the database. They are searched as well.
    QVERIFY(names.size() >= 3);
    for (const QString &name : names) {
        const QByteArray bytes = fileBytes(QDir(folder).filePath(name));
        for (const char *secret :
             {"alice.walker", "bob.stone", "links.example.org", "other.example.net", "8443/lorvan"}) {
            QVERIFY2(!name.contains(QLatin1String(secret)), qPrintable(name));
            QVERIFY2(!bytes.contains(secret), qPrintable(name + u' ' + QLatin1String(secret)));
        }
    }

    // A folder left readable by others is closed again.
    QVERIFY(QFile::setPermissions(folder,
                                  ownerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Called only for what opening does to the folder; the returned store is dropped at once.
    LinkHealthStore::forAccount(accounts[0].server, accounts[0].user);
    QCOMPARE(QFileInfo(folder).permissions(), ownerOnly);
}

void LinkHealthStoreTest::aSecondStoreOnTheFileSeesTheFirstOnesResults()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results.sqlite"));
    LinkHealthStore writer(path);
    LinkHealthStore reader(path);
    // The reader has already read the empty file before anything is written, so a result it held
    // on to from then would show in the next comparison. The forgetting afterwards tests the
    // opposite direction.
    QCOMPARE(reader.all(), QList<StoredLinkHealth>());
    const StoredLinkHealth kept
        = result(QStringLiteral("https://seen.example/"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t0);
    writer.record({kept});
    QCOMPARE(reader.all(), QList<StoredLinkHealth>{kept});
    reader.forget({kept.url});
    QCOMPARE(writer.all(), QList<StoredLinkHealth>());
}

namespace {

// Ways in which a file can be unfit for the store, from plain text to valid databases with other
// contents. Only LaterVersion is expected to be reported as newer, the rest as damaged.
enum class Unusable { NotADatabase, Empty, PagesOverwritten, Truncated, AnotherProgramsDatabase, LaterVersion };

// Results enough to fill several pages of the file.
void writeStoreWithResults(const QString &path)
{
    // The temporary store is closed at the end of the statement. SQLite then merges the
    // write-ahead log into the file, which callers need because they go on to read and change the
    // file alone.
    LinkHealthStore(path).record(manyResults(3000));
}

void makeUnusable(const QString &path, Unusable kind)
{
    switch (kind) {
    case Unusable::NotADatabase:
        writeFile(path, QByteArray("These are not the bytes of a database.\n").repeated(200));
        break;
    // Fifteen characters plus a zero byte make 16 bytes. The zero has to be appended because
    // QByteArray leaves out the terminator of the literal.
    case Unusable::Empty:
        // SQLite's own header with nothing after it: a database cut off after its first bytes.
        writeFile(path, QByteArray("SQLite format 3").append('\0'));
        break;
    case Unusable::PagesOverwritten: {
        writeStoreWithResults(path);
        QByteArray bytes = fileBytes(path);
        // Makes sure the range overwritten next lies inside the file, with content left after it.
        QVERIFY(bytes.size() > 8 * 4096);
        // Replaces bytes 8192 to 20479 with as many others. The file keeps its length and its
        // header, so the damage is only in later pages and cannot be seen from the first bytes.
        bytes.replace(2 * 4096, 3 * 4096, QByteArray(3 * 4096, '\xa5'));
        writeFile(path, bytes);
        break;
    }
    case Unusable::Truncated: {
        writeStoreWithResults(path);
        // Keeps the first 12288 bytes: the header is whole, but much of what the database refers
        // to is gone.
        writeFile(path, fileBytes(path).left(3 * 4096));
        break;
    }
    // A sound SQLite file, but with a table that is not the store's. It has to be set aside like a
    // damaged one, not added to.
    case Unusable::AnotherProgramsDatabase:
        SqliteDatabase(path, SqliteDatabase::Access::Create)
            .execute("CREATE TABLE bookmarks (url TEXT); INSERT INTO bookmarks VALUES ('https://theirs.example/')");
        break;
    // Also sound; what sets it apart is the user_version of 2, together with a results table of
    // other columns.
    case Unusable::LaterVersion:
        SqliteDatabase(path, SqliteDatabase::Access::Create)
            .execute("CREATE TABLE results (url TEXT PRIMARY KEY, verdict BLOB); "
                     "INSERT INTO results VALUES ('https://later.example/', x'01'); PRAGMA user_version = 2");
        break;
    }
}

} // namespace

// Each row pairs a kind of file with the word expected in the name under which it is set aside.
void LinkHealthStoreTest::setsAsideAFileItCannotUse_data()
{
    QTest::addColumn<Unusable>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not a database") << Unusable::NotADatabase << QStringLiteral("damaged");
    QTest::newRow("header only") << Unusable::Empty << QStringLiteral("damaged");
    QTest::newRow("pages overwritten") << Unusable::PagesOverwritten << QStringLiteral("damaged");
    QTest::newRow("cut short") << Unusable::Truncated << QStringLiteral("damaged");
    QTest::newRow("another program's database") << Unusable::AnotherProgramsDatabase << QStringLiteral("damaged");
    QTest::newRow("a later version's database") << Unusable::LaterVersion << QStringLiteral("newer");
}

void LinkHealthStoreTest::setsAsideAFileItCannotUse()
{
    QFETCH(Unusable, kind);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results.sqlite"));
    makeUnusable(path, kind);
    const QByteArray original = fileBytes(path);
    // fileBytes also returns nothing when it fails, and two failed reads would compare as equal
    // further down.
    QVERIFY(!original.isEmpty());
    // With no log beside it, the file holds the whole database, so comparing its bytes is enough
    // to show that nothing was lost.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));

    const StoredLinkHealth fresh
        = result(QStringLiteral("https://fresh.example/"), StoredLinkClass::Ok, 200, QStringLiteral("Answered"), t0);
    {
        LinkHealthStore store(path);
        QCOMPARE(store.all(), QList<StoredLinkHealth>());
        store.record({fresh});
        QCOMPARE(store.all(), QList<StoredLinkHealth>{fresh});

        // Kept as it was, beside the new file, under a name that says why.
        const QString aside = store.setAsidePath();
        QCOMPARE(QFileInfo(aside).absolutePath(), folder.path());
        // For a damaged file this matches a name such as
        // "results.sqlite.damaged-20260314T092653Z": the problem, then a date and time in UTC.
        const QString pattern = QStringLiteral("^results\\.sqlite\\.%1-\\d{8}T\\d{6}Z$").arg(problem);
        QVERIFY2(QRegularExpression(pattern).match(QFileInfo(aside).fileName()).hasMatch(), qPrintable(aside));
        QCOMPARE(fileBytes(aside), original);
    }
    LinkHealthStore again(path);
    // The path set aside belongs to the opening that moved the file. This opening found a good
    // file, so it has none to report.
    QVERIFY(again.setAsidePath().isEmpty());
    QCOMPARE(again.all(), QList<StoredLinkHealth>{fresh});
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // The store opened above is still open, so SQLite's two companion files may be there. They
    // come and go and are not counted.
    files.removeIf([](const QString &name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
    QCOMPARE(files.size(), 2); // the store and the one set aside
}

void LinkHealthStoreTest::keepsAHundredThousandResults()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results.sqlite"));
    const QList<StoredLinkHealth> results = manyResults(100000);
    LinkHealthStore(path).record(results);

    LinkHealthStore store(path);
    QCOMPARE(sortedByUrl(store.all()), sortedByUrl(results));
    QList<QString> urls;
    urls.reserve(results.size());
    for (const StoredLinkHealth &kept : results)
        urls.append(kept.url);
    // Asks for all URLs in one call, far more than SQLite's default limit on bound values in one
    // statement.
    const QHash<QString, StoredLinkHealth> found = store.resultsFor(urls);
    QCOMPARE(found.size(), results.size());
    for (const StoredLinkHealth &kept : results) {
        // Stops at the first result that differs and names its URL, which a comparison of whole
        // records would not do.
        if (found.value(kept.url) != kept)
            QFAIL(qPrintable(kept.url));
    }
    // One result every 997 ms, going back from t0: those of the last 24 hours.
    const QSet<QString> lastDay = store.checkedSince(t0.addDays(-1));
    // 86400000 / 997 is 86659 in whole numbers. Result 86659 is 86399023 ms old and within the
    // day, while 86660 is 86400020 ms old, 20 ms too many. Counting from 0 gives 86660 results.
    QCOMPARE(lastDay.size(), 86400000 / 997 + 1);
    QVERIFY(lastDay.contains(results[86400000 / 997].url));
    QVERIFY(!lastDay.contains(results[86400000 / 997 + 1].url));
}

void LinkHealthStoreTest::movesResultsOutOfTheDoubledFolder_data()
{
    QTest::addColumn<bool>("newFolderHasIt");
    QTest::newRow("only in the doubled folder") << false;
    QTest::newRow("in both folders") << true;
}

// Earlier versions kept the results in <data>/Lorvan/Lorvan (the organisation's folder, then
// the program's, both named Lorvan): they are found in <data>/Lorvan from now on.
void LinkHealthStoreTest::movesResultsOutOfTheDoubledFolder()
{
    QFETCH(bool, newFolderHasIt);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // The environment and the application's names hold for the whole process. The guards put them
    // back even when a failed check leaves the test early, so later tests do not look in a folder
    // that is gone.
    const auto restored = qScopeGuard([this] { qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path())); });
    // As the program names itself.
    const QString ownName = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Lorvan"));
    QCoreApplication::setApplicationName(QStringLiteral("Lorvan"));
    const auto named = qScopeGuard([&ownName] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(ownName);
    });
    const QString server = QStringLiteral("https://links.example.org");
    const QString alice = QStringLiteral("alice.walker");
    const QString bob = QStringLiteral("bob.stone");
    // Only the file name is taken from the path. It is the same in either folder, which lets the
    // test put files where an account will look for them.
    const QString aliceFile = QFileInfo(LinkHealthStore::pathForAccount(server, alice)).fileName();
    const QString bobFile = QFileInfo(LinkHealthStore::pathForAccount(server, bob)).fileName();
    const QDir doubled(data.filePath(QStringLiteral("Lorvan/Lorvan/link-health")));
    const QDir single(data.filePath(QStringLiteral("Lorvan/link-health")));
    QVERIFY(QDir().mkpath(doubled.path()));
    // Opens the store by its path instead of through forAccount, so that laying out the old files
    // does not already move them.
    const auto recordIn = [](const QString &path, const QString &reason) {
        LinkHealthStore(path).record(
            {result(QStringLiteral("https://shared.example/"), StoredLinkClass::Ok, 200, reason, t0)});
    };
    recordIn(doubled.filePath(aliceFile), QStringLiteral("old alice"));
    recordIn(doubled.filePath(bobFile), QStringLiteral("old bob"));
    if (newFolderHasIt) {
        QVERIFY(QDir().mkpath(single.path()));
        recordIn(single.filePath(aliceFile), QStringLiteral("new alice"));
    }

    // Asking for the path already gives the new place, before forAccount has moved anything there.
    QCOMPARE(LinkHealthStore::pathForAccount(server, alice), single.filePath(aliceFile));
    LinkHealthStore store = LinkHealthStore::forAccount(server, alice);
    QCOMPARE(store.path(), single.filePath(aliceFile));
    // value(0) gives an empty result when the list is empty, so a lost file shows up as a wrong
    // reason and not as an access outside the list.
    QCOMPARE(store.all().value(0).reason, newFolderHasIt ? QStringLiteral("new alice") : QStringLiteral("old alice"));
    // Every account's results move at once; the newer ones are never overwritten.
    QCOMPARE(LinkHealthStore::forAccount(server, bob).all().value(0).reason, QStringLiteral("old bob"));
    // With a newer file in the way, the old one stays behind and is the only file left there: the
    // other account's has moved out. With nothing in the way, both the emptied folder and its
    // parent are removed.
    if (newFolderHasIt) {
        QCOMPARE(doubled.entryList(QDir::Files), QStringList{aliceFile});
    } else {
        QVERIFY2(!QFileInfo::exists(data.filePath(QStringLiteral("Lorvan/Lorvan"))), "the emptied folder is left");
    }
}

QTEST_GUILESS_MAIN(LinkHealthStoreTest)
#include "LinkHealthStoreTest.moc"
