// Import and export through the job container against a real lorvan-server, with real files,
// and with a proxy that breaks requests while a job runs. After every job the report's counts
// add up to the links in the file and match what the server holds.
#include "FaultProxy.h"
#include "JobRig.h"
#include "LongText.h"
#include "ServerProcess.h"

#include "transfer/BookmarkFileReader.h"
#include "transfer/BookmarkFileWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace lorvan;
using namespace lorvan::test;

// Lets a BookmarkFormat be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(lorvan::BookmarkFormat)

namespace {

// An upper limit for each wait, not a delay: waiting stops as soon as the condition holds.
constexpr int waitMs = 120000;
// The tests rely on two retries being enough for a request that is broken once, and on at most
// four links being under way when the session expires.
const JobRunnerOptions quickRetries{4, 2, std::chrono::milliseconds(20)};

// The parts of an entry that a file must carry over. Ids are left out because a copy in another
// account has its own. The generated comparison covers the three fields, so whole maps can be
// compared in one step.
struct Held {
    QString name;
    QString notes;
    std::set<QString> tags;
    bool operator==(const Held &) const = default;
};

// What the account holds, by URL (every URL in these tests is held once at most).
std::map<QString, Held> heldBy(const std::shared_ptr<MemorySessionStore> &session)
{
    ApiRepository repository(session, std::make_shared<HttpClient>());
    const QList<Entry> entries = runToEnd(repository.getEntries());
    std::map<QString, Held> held;
    for (const Entry &entry : entries) {
        // Missing notes and empty notes are treated as the same, so a comparison does not depend
        // on which of the two the server returns.
        Held item{entry.name, entry.notes.value_or(QString()), {}};
        for (const Tag &tag : entry.tags)
            item.tags.insert(tag.name);
        held[entry.url] = item;
    }
    // A second entry with the same URL has overwritten the first in the map. This only warns;
    // tests that must rule out duplicates also compare heldCount.
    if (held.size() != size_t(entries.size()))
        qWarning("the account holds a URL more than once");
    return held;
}

int heldCount(const std::shared_ptr<MemorySessionStore> &session)
{
    // Counts entries, not URLs, so a link that was created twice counts as 2 here and as 1 in
    // heldBy.
    ApiRepository repository(session, std::make_shared<HttpClient>());
    return int(runToEnd(repository.getEntries()).size());
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // Opening for writing empties a file that is already there, so several tests can use the same
    // name in the shared folder. A failure stops the whole program, as no test result would mean
    // anything without the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray fixture(const char *name)
{
    // LORVAN_BOOKMARK_FILES has to be defined by the build as a string literal, since it is joined
    // to the slash when compiling.
    QFile file(QStringLiteral(LORVAN_BOOKMARK_FILES "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// Reads the file into a preview; the test fails if it does not come.
const JobStatePreview *preview(JobRig &rig, const QString &path, ImportOptions options = {})
{
    rig.jobs->add(JobEventReadImportFile{path, options});
    if (!QTest::qWaitFor(
            [&] {
                // Idle is waited out as well as Reading, so the wait cannot end before reading has
                // begun. Any other state ends it, so a failure gives null at once and not after
                // two minutes.
                return !std::holds_alternative<JobStateReading>(rig.jobs->state())
                    && !std::holds_alternative<JobStateIdle>(rig.jobs->state());
            },
            waitMs))
        return nullptr;
    // The pointer leads into the container's current state. Callers finish with it before they
    // change the options or start the import.
    return std::get_if<JobStatePreview>(&rig.jobs->state());
}

// Calls `act` once, as soon as the running import has created `count` entries; `fired` tells
// whether it did.
[[nodiscard]] Subscription onceCreated(JobRig &rig, int count, bool &fired, std::function<void()> act)
{
    // The flag is held by reference, so it has to outlive the subscription; callers declare it
    // first.
    return rig.jobs->listen([count, &fired, act = std::move(act)](const JobState &state) {
        const auto *running = std::get_if<JobStateRunning>(&state);
        // The step is compared because the number done is counted within a step, and the count
        // asked for is one of entries. With "at least", the action does not depend on a state for
        // exactly that number.
        if (running && running->step == QStringLiteral("Creating entries") && running->done >= count && !fired) {
            // Set before the action runs: the action adds events, and a state change they cause
            // must not start it again.
            fired = true;
            act();
        }
    });
}

const JobReport *runToReport(JobRig &rig)
{
    // Needs a preview to have come first. Without one the start event does nothing, and this would
    // wait for the full time and return null.
    rig.jobs->add(JobEventStartImport{});
    if (!QTest::qWaitFor([&] { return std::holds_alternative<JobStateReport>(rig.jobs->state()); }, waitMs))
        return nullptr;
    // Valid until the container changes its state, which it does not do by itself once the report
    // is there in these tests.
    return &std::get<JobStateReport>(rig.jobs->state()).report;
}

QByteArray listOfLinks(int count)
{
    // Plain text with one address on each line and no names, numbered from 1. The tests recognise
    // a link by its page number.
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += "https://site.example/page-" + QByteArray::number(i) + '\n';
    return lines;
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests. The slots ending in _data supply rows for the slots of the same name.
    void initTestCase();
    void exportAndImportLoseNothing_data();
    void exportAndImportLoseNothing();
    void exportsTheGivenEntriesOnly();
    void importsABrowserExportAgainstTheCollection();
    void folderNamesBecomeTagsWhenAsked();
    void theOptionsChosenLastAreImportedEvenBeforeTheirPreview();
    void badFilesSendNothing_data();
    void badFilesSendNothing();
    void overloadedAnswersAreRetriedAndPersistentOnesReported();
    void resetConnectionsAreRetriedWithoutDuplicates();
    void anExpiredSessionStopsTheJob();
    void anExpiredSessionEndsThePreview();
    void cancelStopsHalfWay();
    void signingOutMidJobReloadsNothing();

private:
    // Shared by the tests, which keep apart by each working in accounts of their own.
    std::unique_ptr<ServerProcess> m_server;
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_folder;
    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()); }
};

void ImportExportTest::initTestCase()
{
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    // Every test writes into or reads from this folder, so an unusable one ends the run here.
    QVERIFY(m_folder.isValid());
}

void ImportExportTest::exportAndImportLoseNothing_data()
{
    // Each row runs the whole round trip once, with the file ending that goes with the format.
    QTest::addColumn<BookmarkFormat>("format");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Netscape") << BookmarkFormat::Netscape << "round-trip.html";
    QTest::newRow("Lorvan JSON") << BookmarkFormat::LorvanJson << "round-trip.json";
}

void ImportExportTest::exportAndImportLoseNothing()
{
    QFETCH(BookmarkFormat, format);
    QFETCH(QString, fileName);

    // The collection to take along: odd names and notes, 1 MB of notes, no tags and many tags.
    const auto source = freshAccount(serverUrl());
    // The source is filled straight through the repository, so it does not depend on the import
    // that is being tested.
    ApiRepository sourceRepository(source, std::make_shared<HttpClient>());
    QList<Tag> manyTags;
    for (const QString &name : {QStringLiteral("news"), QStringLiteral("a & b"), QStringLiteral("<tag>"),
                                QString::fromUtf8("ünï 日本"), QString::fromUtf8("🙂"), QStringLiteral("\"quoted\"")})
        manyTags << runToEnd(sourceRepository.createNewTag(NewTag{name}));
    // With the six odd names this makes 36 tags, and the first entry below carries all of them.
    for (int i = 0; i < 30; ++i)
        manyTags << runToEnd(sourceRepository.createNewTag(NewTag{QStringLiteral("tag %1").arg(i)}));
    // Each entry aims at a loss of its own: markup and line ends in the text, a very long note,
    // blanks and an explicit port, and text that already looks like an entity and must not be
    // decoded once too often.
    const QList<NewEntry> made = {
        {QStringLiteral("Say \"cheese\" & <b>grin</b> 'now'"), QStringLiteral("https://a.example/?q=1&r=2"),
         QString::fromUtf8("Quotes \" < & > ' ünï 日本 🙂\r\nsecond line\n"), manyTags},
        {QString::fromUtf8("日本語 🙂 Ωmega"),
         QStringLiteral("https://b.example/%E6%97%A5"),
         megabyteOfNotes(),
         {}},
        {QStringLiteral("  blanks around  "), QStringLiteral("http://c.example:8080/p"), QString(), {manyTags[0]}},
        {QStringLiteral("&amp; as typed"),
         QStringLiteral("https://d.example/"),
         QStringLiteral("&lt;not an entity&gt;"),
         {manyTags[1], manyTags[2]}},
    };
    for (const NewEntry &entry : made)
        runToEnd(sourceRepository.createNewEntry(entry));

    const QString path = m_folder.filePath(fileName);
    {
        // The block ends the exporting rig before the import begins, so only the file links the
        // two.
        JobRig exporter(source, quickRetries);
        // With no list of entries given, the job has to fetch the account's entries itself; the
        // count checked below shows that it took all four.
        exporter.jobs->add(JobEventExport{path, format, std::nullopt});
        QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateExported>(exporter.jobs->state()), waitMs);
        QCOMPARE(std::get<JobStateExported>(exporter.jobs->state()).count, made.size());
    }

    // A second account on the same server that holds nothing yet, so each link must be planned as
    // new.
    const auto target = freshAccount(serverUrl());
    JobRig importer(target, quickRetries);
    const JobStatePreview *shown = preview(importer, path);
    QVERIFY(shown);
    QCOMPARE(shown->format, format);
    QCOMPARE(shown->plan.count(LinkDecision::New), made.size());
    // The target has none of the 36 tags. A tag carried by two entries, such as "news", is planned
    // once.
    QCOMPARE(shown->plan.tagsToCreate.size(), manyTags.size());
    const JobReport *report = runToReport(importer);
    QVERIFY(report);
    verifyCountsAddUp(*report, int(made.size()));
    QCOMPARE(report->count(ReportOutcome::Done), made.size());
    QCOMPARE(report->end(), JobEnd::Finished);
    verifyOneRefreshEach(importer);

    // Names lose the blanks around them on the way in, as from any file ("  blanks around  "
    // comes back as "blanks around"); nothing else changes.
    std::map<QString, Held> expected = heldBy(source);
    // The expectation is read back from the source account and not taken from the list above, so
    // whatever the server itself does to a text on storing it is the same on both sides.
    for (auto &[url, held] : expected)
        held.name = held.name.trimmed();
    QCOMPARE(heldBy(target), expected);
}

void ImportExportTest::exportsTheGivenEntriesOnly()
{
    const auto account = freshAccount(serverUrl());
    JobRig rig(account, quickRetries);
    // This entry exists only in the list, not in the account, so the file can get it from nowhere
    // else.
    const QList<Entry> shown = {
        Entry{QStringLiteral("x1"),
              QStringLiteral("Shown"),
              QStringLiteral("https://shown.example/"),
              QStringLiteral("n"),
              {}},
    };
    const QString path = m_folder.filePath(QStringLiteral("shown.json"));
    rig.jobs->add(JobEventExport{path, BookmarkFormat::LorvanJson, shown});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateExported>(rig.jobs->state()), waitMs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte with the writer's own output for the same entries; the format itself
    // is not checked here.
    QCOMPARE(file.readAll(), writeBookmarks(BookmarkFormat::LorvanJson, exportedEntries(shown)));

    // A folder that does not exist: a clear failure, and the container is free again.
    rig.jobs->add(JobEventExport{m_folder.filePath(QStringLiteral("missing/x.html")), BookmarkFormat::Netscape, shown});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateFailed>(rig.jobs->state()), waitMs);
    // Only the beginning is compared, as the rest of the message is not fixed by this test.
    QVERIFY(std::get<JobStateFailed>(rig.jobs->state())
                .error.startsWith(QStringLiteral("The file could not be written: ")));
}

void ImportExportTest::importsABrowserExportAgainstTheCollection()
{
    const auto account = freshAccount(serverUrl());
    ApiRepository repository(account, std::make_shared<HttpClient>());
    // The collection already holds this address under another name, so the import has something to
    // recognise.
    runToEnd(repository.createNewEntry(
        NewEntry{QStringLiteral("Mine"), QStringLiteral("https://example.com/"), QString(), {}}));
    const QString path = writeFile(m_folder, QStringLiteral("firefox.html"), fixture("firefox-export.html"));

    JobRig rig(account, quickRetries);
    const JobStatePreview *shown = preview(rig, path);
    QVERIFY(shown);
    // The three kinds below add up to these eight links: 3 new, 2 duplicates and 3 refused.
    QCOMPARE(shown->plan.links.size(), 8);
    QCOMPARE(shown->plan.count(LinkDecision::New), 3);
    QCOMPARE(shown->plan.count(LinkDecision::Duplicate), 2);
    QCOMPARE(shown->plan.count(LinkDecision::Refused), 3);
    // The one link with tags is a duplicate: no tag is made.
    QVERIFY(shown->plan.tagsToCreate.isEmpty());

    // With fragments dropped the link with one becomes new.
    rig.jobs->add(JobEventChangeImportOptions{ImportOptions{false, true}});
    // The first option turns folder names into tags, the second drops fragments. The new plan
    // arrives later, so the test waits for it. The earlier preview pointer must not be used from
    // here on.
    QTRY_COMPARE_WITH_TIMEOUT(std::get<JobStatePreview>(rig.jobs->state()).plan.count(LinkDecision::New), 4, waitMs);

    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    verifyCountsAddUp(*report, 8);
    // One refused link has become new, so 4 done, 2 skipped and 2 refused again make eight.
    QCOMPARE(report->count(ReportOutcome::Done), 4);
    QCOMPARE(report->count(ReportOutcome::Skipped), 2);
    QCOMPARE(report->count(ReportOutcome::Refused), 2);
    verifyOneRefreshEach(rig);

    // "Mine" keeps its name and stays a single entry: a duplicate in the file leaves the existing
    // one untouched.
    const std::map<QString, Held> expected = {
        {QStringLiteral("https://example.com/"), {QStringLiteral("Mine"), QString(), {}}},
        {QStringLiteral("https://support.mozilla.org/products/firefox"), {QStringLiteral("Get Help"), QString(), {}}},
        {QStringLiteral("https://food.example/soup?a=1&b=2"), {QStringLiteral("Soup"), QString(), {}}},
        {QStringLiteral("https://food.example/empty"), {QStringLiteral("https://food.example/empty"), QString(), {}}},
        {QStringLiteral("https://news.example/item"), {QStringLiteral("With fragment"), QString(), {}}},
    };
    QCOMPARE(heldBy(account), expected);
    // Joins outcome, address and reason into one text for each item, so that one comparison checks
    // them together with their order in the report.
    const QStringList reasons = [&] {
        QStringList texts;
        for (const ReportItem &item : report->notDone())
            texts << outcomeWord(item.outcome) + u' ' + item.url + u' ' + item.reason;
        return texts;
    }();
    QCOMPARE(reasons,
             (QStringList{
                 QStringLiteral("Refused place:type=6&sort=14&maxResults=10 Not a web address (place:)."),
                 QStringLiteral("Skipped https://Example.COM:443 Already in your collection as \"Mine\"."),
                 QStringLiteral("Refused javascript:void(document.title) Not a web address (javascript:)."),
                 QStringLiteral("Skipped https://example.com/ Already in your collection as \"Mine\"."),
             }));
}

void ImportExportTest::folderNamesBecomeTagsWhenAsked()
{
    const auto account = freshAccount(serverUrl());
    ApiRepository repository(account, std::make_shared<HttpClient>());
    // One of the two folder names exists as a tag beforehand, so the plan must list only the
    // other.
    runToEnd(repository.createNewTag(NewTag{QStringLiteral("Work")}));
    const QString path = writeFile(m_folder, QStringLiteral("chrome.html"), fixture("chrome-export.html"));

    JobRig rig(account, quickRetries);
    // Folder names are asked for and fragments are kept.
    const JobStatePreview *shown = preview(rig, path, ImportOptions{true, false});
    QVERIFY(shown);
    QCOMPARE(shown->plan.tagsToCreate, QStringList{QStringLiteral("Projects")});
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    // 4 done, 1 skipped and 2 refused account for the seven links.
    verifyCountsAddUp(*report, 7);
    QCOMPARE(report->count(ReportOutcome::Done), 4);
    QCOMPARE(report->count(ReportOutcome::Skipped), 1);
    QCOMPARE(report->count(ReportOutcome::Refused), 2);

    // The repository lies in a folder within a folder and gets a tag for each. Links outside those
    // folders get none.
    const std::map<QString, Held> expected = {
        {QStringLiteral("https://www.example.org/"), {QStringLiteral("Example"), QString(), {}}},
        {QStringLiteral("https://git.example/repo"),
         {QString::fromUtf8("Repo — main"), QString(), {QStringLiteral("Work"), QStringLiteral("Projects")}}},
        {QStringLiteral("https://mail.example/"), {QStringLiteral("Mail"), QString(), {QStringLiteral("Work")}}},
        {QStringLiteral("https://m.example/"), {QStringLiteral("Mobile site"), QString(), {}}},
    };
    QCOMPARE(heldBy(account), expected);
    // The tag that existed was used, not made again.
    QCOMPARE(runToEnd(repository.getTags()).size(), 2);
}

void ImportExportTest::theOptionsChosenLastAreImportedEvenBeforeTheirPreview()
{
    const auto account = freshAccount(serverUrl());
    const QString path = writeFile(m_folder, QStringLiteral("chrome-quick.html"), fixture("chrome-export.html"));
    JobRig rig(account, quickRetries);
    // A first preview has to be there, as the options are changed on it.
    QVERIFY(preview(rig, path));

    // Two choices in a row, then Import at once: neither new plan has arrived yet.
    rig.jobs->add(JobEventChangeImportOptions{ImportOptions{true, true}});
    // Differs from the choice before it only in keeping fragments, and it is the one that must
    // count.
    rig.jobs->add(JobEventChangeImportOptions{ImportOptions{true, false}});
    // Adds the start event without returning to the event loop first, so the job has to wait for
    // the plan with the last options and not use the one on show.
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    verifyCountsAddUp(*report, 7);
    QCOMPARE(report->count(ReportOutcome::Done), 4);
    const std::map<QString, Held> held = heldBy(account);
    // Checked first because at() throws for a missing key, which would end the test without a
    // useful message.
    QVERIFY(held.contains(QStringLiteral("https://git.example/repo")));
    const std::set<QString> folders{QStringLiteral("Work"), QStringLiteral("Projects")};
    QVERIFY(held.at(QStringLiteral("https://git.example/repo")).tags == folders);
}

void ImportExportTest::badFilesSendNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Two rows are made from or modelled on real exports; this one is cut below to look like an
    // interrupted download.
    const QByteArray firefox = fixture("firefox-export.html");
    QTest::newRow("empty") << QByteArray() << "The file is empty.";
    // The length is passed because a zero byte would otherwise end the string. The literal is
    // split after \x7f because the E that follows would be read as another hexadecimal digit.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0\0",
                                          12)
                            << "The file is not a text file, so it holds no bookmarks.";
    // Two thirds of a good file: the beginning is recognised as bookmarks, but the end is missing.
    QTest::newRow("cut short") << firefox.left(firefox.size() * 2 / 3)
                               << "The file ends too early: it looks cut short. Export it again from the browser.";
    // One line of the list is 28 bytes long. The division rounds down and the added 1 takes the
    // file just over the limit: with a limit of 100 bytes it would be 100 / 28 + 1 = 4 lines, or
    // 112 bytes.
    QTest::newRow("over 50 MB") << listOfLinks(1).repeated(int(maxBookmarkFileBytes / 28 + 1))
                                << "The file is larger than 50 MB, which is more than Lorvan imports at once.";
    QTest::newRow("not a bookmark file") << QByteArray("<html><body>Hello</body></html>")
                                         << "The file is a web page or other markup, not a bookmark file.";
    // The file names UTF-8 as its character set, but \xe9 followed by "<" is not a valid sequence
    // in it.
    QTest::newRow("wrong charset")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1><META CONTENT=\"text/html; charset=UTF-8\"><DL><DT><A "
                      "HREF=\"https://a.example/\">caf\xe9</A></DL>")
        << "The file is not valid UTF-8 text: it may be in another character set than the one it names.";
}

void ImportExportTest::badFilesSendNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // The name has no ending, so it gives no hint of the format. Each row overwrites the file of
    // the row before.
    const QString path = writeFile(m_folder, QStringLiteral("bad-file"), content);
    const auto account = freshAccount(serverUrl());
    int requests = 0;
    FaultProxy proxy(m_server->port(), [&requests](const FaultProxy::Request &) {
        ++requests;
        return FaultProxy::Action::Forward;
    });
    // The job goes through the proxy so that any request it makes is counted, including those that
    // only read.
    JobRig rig(sessionAt(account, proxy.baseUrl()), quickRetries);
    rig.jobs->add(JobEventReadImportFile{path, {}});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateFailed>(rig.jobs->state()), waitMs);
    QCOMPARE(std::get<JobStateFailed>(rig.jobs->state()).error, message);
    // Starting now does nothing: there is no preview to carry out.
    rig.jobs->add(JobEventStartImport{});
    // Lets pending events be handled, so the start event has had its turn before the state is
    // looked at.
    QTest::qWait(0);
    QVERIFY(std::holds_alternative<JobStateFailed>(rig.jobs->state()));
    // Zero covers reading as well: a bad file is turned down before the collection is fetched for
    // the comparison.
    QCOMPARE(requests, 0);
    QCOMPARE(heldCount(account), 0);
}

void ImportExportTest::overloadedAnswersAreRetriedAndPersistentOnesReported()
{
    const auto account = freshAccount(serverUrl());
    // Every tenth creation is answered with 500 (its retry gets through); two links always are.
    FaultProxy proxy(m_server->port(), [](const FaultProxy::Request &request) {
        // Reading the collection passes untouched; only creations of entries are broken.
        if (request.entryCreation == 0)
            return FaultProxy::Action::Forward;
        // The quote that ends the address in the JSON body keeps page-7 from also matching page-70
        // if the list should grow.
        if (request.body.contains("page-7\"") || request.body.contains("page-33\""))
            return FaultProxy::Action::Answer500;
        // The number counts tries. When the 10th is refused, its retry arrives under a later
        // number and is normally not a multiple of ten.
        return request.entryCreation % 10 == 0 ? FaultProxy::Action::Answer500 : FaultProxy::Action::Forward;
    });
    const QString path = writeFile(m_folder, QStringLiteral("sixty.txt"), listOfLinks(60));
    JobRig rig(sessionAt(account, proxy.baseUrl()), quickRetries);
    QVERIFY(preview(rig, path));
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    verifyCountsAddUp(*report, 60);
    // The links refused in passing are among the 58; only the two that failed on each try are
    // missing.
    QCOMPARE(report->count(ReportOutcome::Done), 58);
    QCOMPARE(report->count(ReportOutcome::Failed), 2);
    // The report keeps the order of the file, so page 7 comes before page 33.
    QCOMPARE(report->notDone()[0].url, QStringLiteral("https://site.example/page-7"));
    QCOMPARE(report->notDone()[0].reason, QStringLiteral("Exception: the server is overloaded"));
    QCOMPARE(heldCount(account), 58);
    verifyOneRefreshEach(rig);
}

void ImportExportTest::resetConnectionsAreRetriedWithoutDuplicates()
{
    const auto account = freshAccount(serverUrl());
    // The first try of every seventh link is reset, chosen by its URL rather than by arrival so
    // that the count is exact; each only once, since a link that keeps failing is another test.
    const auto isChosen = [](const QByteArray &body) {
        // The number is read in full, so page 31 is judged as 31 and not as 3: 31 % 7 is 3, and it
        // is chosen.
        static const QRegularExpression page(QStringLiteral("page-(\\d+)"));
        const QRegularExpressionMatch match = page.match(QString::fromUtf8(body));
        return match.hasMatch() && match.captured(1).toInt() % 7 == 3;
    };
    std::set<QByteArray> resetBodies;
    FaultProxy proxy(m_server->port(), [&](const FaultProxy::Request &request) {
        // The order of the conditions matters. The body is recorded last, so only chosen links
        // enter the set, and a body that is already there marks a retry, which is forwarded.
        if (request.entryCreation == 0 || !isChosen(request.body) || !resetBodies.insert(request.body).second)
            return FaultProxy::Action::Forward;
        return FaultProxy::Action::Reset;
    });
    const QString path = writeFile(m_folder, QStringLiteral("sixty.txt"), listOfLinks(60));
    JobRig rig(sessionAt(account, proxy.baseUrl()), quickRetries);
    QVERIFY(preview(rig, path));
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    verifyCountsAddUp(*report, 60);
    QCOMPARE(proxy.faults(), 9); // pages 3, 10, ..., 59
    // Each reset link got through on its retry, so the report shows no failure.
    QCOMPARE(report->count(ReportOutcome::Done), 60);
    const std::map<QString, Held> held = heldBy(account);
    QCOMPARE(held.size(), size_t(60));
    // The map above would hide a link created twice; this count would show it. Both being 60 means
    // each link is held exactly once.
    QCOMPARE(heldCount(account), 60);
}

void ImportExportTest::anExpiredSessionStopsTheJob()
{
    const auto account = freshAccount(serverUrl());
    FaultProxy proxy(m_server->port(), [](const FaultProxy::Request &request) {
        // Creations 1 to 29 reach the server. From the 30th on each is refused, as it would be
        // with a session that has ended.
        return request.entryCreation >= 30 ? FaultProxy::Action::Answer401 : FaultProxy::Action::Forward;
    });
    const QString path = writeFile(m_folder, QStringLiteral("sixty.txt"), listOfLinks(60));
    JobRig rig(sessionAt(account, proxy.baseUrl()), quickRetries);
    QVERIFY(preview(rig, path));
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    verifyCountsAddUp(*report, 60);
    QCOMPARE(report->end(), JobEnd::SessionExpired);
    QCOMPARE(report->count(ReportOutcome::Done), 29);
    // The creation that met the 401 was sent and refused, so it counts as failed and not as
    // unattempted.
    QVERIFY(report->count(ReportOutcome::Failed) >= 1);
    // At most four links may have been under way, which leaves at least 27 of the 60 that were not
    // tried.
    QVERIFY(report->count(ReportOutcome::NotAttempted) >= 60 - 29 - 4);
    QCOMPARE(heldCount(account), 29);
    // The user is sent to sign in; the lists are not reloaded with a dead session.
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.authenticationEvents, QStringLiteral("AuthenticationBlocEventLogout")), 1,
                              waitMs);
    QCOMPARE(rig.entriesEvents.size(), 0);
    QVERIFY(report->summary().endsWith(QStringLiteral("The session expired; sign in again.")));
}

void ImportExportTest::anExpiredSessionEndsThePreview()
{
    const auto account = freshAccount(serverUrl());
    int creations = 0;
    FaultProxy proxy(m_server->port(), [&creations](const FaultProxy::Request &request) {
        // Counts creations of tags as well as of entries, since both are POST requests.
        creations += request.method == "POST" ? 1 : 0;
        // The file itself is good. The preview fails because it has to read the collection to find
        // duplicates, and that reading is refused.
        return request.method == "GET" ? FaultProxy::Action::Answer401 : FaultProxy::Action::Forward;
    });
    const QString path = writeFile(m_folder, QStringLiteral("ten.txt"), listOfLinks(10));
    JobRig rig(sessionAt(account, proxy.baseUrl()), quickRetries);
    rig.jobs->add(JobEventReadImportFile{path, {}});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateFailed>(rig.jobs->state()), waitMs);
    // The error is the body of the 401 answer as it came, with "Exception: " in front.
    QCOMPARE(std::get<JobStateFailed>(rig.jobs->state()).error,
             QStringLiteral("Exception: {\"error\":\"the session is unknown or has expired; please log in again\"}"));
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.authenticationEvents, QStringLiteral("AuthenticationBlocEventLogout")), 1,
                              waitMs);
    QCOMPARE(creations, 0);
}

void ImportExportTest::cancelStopsHalfWay()
{
    const auto account = freshAccount(serverUrl());
    const QString path = writeFile(m_folder, QStringLiteral("sixty.txt"), listOfLinks(60));
    JobRig rig(account, quickRetries);
    QVERIFY(preview(rig, path));
    bool cancelSent = false;
    // Set up before the import starts, so the job's progress is seen from the first entry. It is
    // also declared last, so it goes before the rig and the flag it refers to.
    const Subscription subscription = onceCreated(rig, 30, cancelSent, [&rig] { rig.jobs->add(JobEventCancel{}); });
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    // Without this check a job that ran to its end before the cancel could be mistaken for one
    // that was stopped.
    QVERIFY(cancelSent);
    verifyCountsAddUp(*report, 60);
    QCOMPARE(report->end(), JobEnd::Cancelled);
    // A lower bound, because creations under way when the cancel arrives may still finish.
    QVERIFY(report->count(ReportOutcome::Done) >= 30);
    QVERIFY(report->count(ReportOutcome::NotAttempted) > 0);
    // Leaves no room for failures: a link the cancel stopped is reported as not attempted.
    QCOMPARE(report->count(ReportOutcome::Done) + report->count(ReportOutcome::NotAttempted), 60);
    QCOMPARE(heldCount(account), report->count(ReportOutcome::Done));
    // The entries created before the cancel are in the account, so the lists are still reloaded
    // once.
    verifyOneRefreshEach(rig);
}

void ImportExportTest::signingOutMidJobReloadsNothing()
{
    const auto account = freshAccount(serverUrl());
    const QString path = writeFile(m_folder, QStringLiteral("sixty.txt"), listOfLinks(60));
    JobRig rig(account, quickRetries);
    QVERIFY(preview(rig, path));
    bool signedOut = false;
    // As the window does when the user confirms signing out while a job runs.
    const Subscription subscription = onceCreated(rig, 30, signedOut, [&rig] {
        // The cancel goes first, so the job is told to stop before the session it works with is
        // ended.
        rig.jobs->add(JobEventCancel{});
        rig.authentication->add(AuthenticationBlocEventLogout{});
    });
    const JobReport *report = runToReport(rig);
    QVERIFY(report);
    QVERIFY(signedOut);
    // The job reports a cancel and not an expired session, although the session ended while it
    // ran.
    QCOMPARE(report->end(), JobEnd::Cancelled);
    QVERIFY(report->count(ReportOutcome::Done) >= 30);
    // Waits until signing out is complete, so that the checks below look at the final state.
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<AuthenticationBlocStateLoggedOut>(rig.authentication->state()),
                             waitMs);
    // The refreshes would have been sent together with the report.
    QCOMPARE(rig.entriesEvents.size(), 0);
    QCOMPARE(rig.tagEvents.size(), 0);
}

// An event loop is enough for these tests, so no display is needed. The generated file below is
// included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ImportExportTest)
#include "ImportExportTest.moc"
