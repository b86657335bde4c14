// The job runner against a scripted local server: how many requests are under way at once,
// which failures are tried again, what stops a job, and what each item's result says.
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include "http/HttpClient.h"
#include "jobs/JobRunner.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QTest>

using namespace lorvan;
using namespace lorvan::test;

// Runs a JobRunner over an ApiRepository and HttpClient whose requests end at a scripted
// TestHttpServer, so the tests decide what comes back and can count what was sent. A test scripts
// the server first, then runs a batch of tag creations built by Rig::tagItems, and at the end
// compares the server's request count with the runner's end and its result per item. Where the
// test must act while the job is under way, the answers are held and the job runs as a coroutine
// beside the event loop; otherwise runToEnd takes it to its end in one call.
Q_DECLARE_METATYPE(lorvan::ItemOutcome)

namespace {

// One body serves all the successful answers: the tests look at outcomes and not at the tag that
// comes back, so its name need not match the one sent.
const QByteArray tagAnswer = R"({"id":"t1","name":"x"})";

struct Rig {
    TestHttpServer server;
    std::shared_ptr<ApiRepository> repository;
    // Four requests at once, and two more tries after the first, so an item is sent at most three
    // times. The expected numbers in the tests rest on both.
    JobRunner runner{JobRunnerOptions{4, 2, std::chrono::milliseconds(10)}};

    Rig()
    {
        auto store = std::make_shared<MemorySessionStore>();
        store->setValue(SessionKey::Url, server.baseUrl());
        store->setValue(SessionKey::Username, QStringLiteral("ann"));
        store->setValue(SessionKey::Token, QStringLiteral("t0k3n"));
        repository = std::make_shared<ApiRepository>(store, std::make_shared<HttpClient>());
    }

    // Static, with its parameters by value: the coroutine frame then owns copies of them and needs
    // neither a Rig nor the lambda that called it once it is suspended.
    static QCoro::Task<> createTag(std::shared_ptr<ApiRepository> repository, QString name)
    {
        QCoro::Task<Tag> request = repository->createNewTag(NewTag{name});
        co_await request;
    }

    QList<JobItem> tagItems(int count)
    {
        QList<JobItem> items;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("tag %1").arg(i);
            auto repo = repository;
            // The lambda is no coroutine itself, it calls one, so every call sends a fresh
            // request, which a retry needs.
            items.append(JobItem{name, QString(), [repo, name] { return createTag(repo, name); }});
        }
        return items;
    }
};

} // namespace

class JobRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void keepsAFewRequestsInFlight();
    void decidesFromTheAnswer_data();
    void decidesFromTheAnswer();
    void anExpiredSessionStopsTheRest();
    void cancelStartsNothingMore();
};

void JobRunnerTest::keepsAFewRequestsInFlight()
{
    Rig rig;
    rig.server.on("POST", "/api/tags", ScriptedAnswer::held(ScriptedAnswer::json(200, tagAnswer)));
    QList<int> progress;
    int mostInFlight = 0;
    rig.runner.setProgress([&](int done, int total) {
        progress << done;
        // What the server has received can only lag behind what was sent.
        mostInFlight = std::max(mostInFlight, int(rig.server.requests().size()) - (done - 1));
        QCOMPARE(total, 10);
    });
    // Starts as a value the test does not expect, so an end that was not set cannot pass.
    JobEnd end = JobEnd::Cancelled;
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<JobEnd> job = rig.runner.run(rig.tagItems(10));
        end = co_await job;
        finished = true;
    };
    // The coroutine starts at once and reads its captures through the lambda object, so `run` and
    // the locals it refers to must outlive it.
    QCoro::Task<> running = run();
    // Each answer let go lets exactly one more request out: never more than four at once.
    for (const int sent : {4, 8, 10}) {
        // Ten items go out as 4, 4 and 2, so the totals are 4, 8 and 10. The wait comes before the
        // release, so that a full round is held when it is let go.
        QTRY_COMPARE(rig.server.requests().size(), sent);
        rig.server.releaseHeld();
    }
    QTRY_VERIFY(finished);
    QCOMPARE(end, JobEnd::Finished);
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY2(mostInFlight <= 4, qPrintable(QString::number(mostInFlight)));
    for (const ItemResult &result : rig.runner.results())
        QCOMPARE(result, (ItemResult{ItemOutcome::Done, QString()}));
}

void JobRunnerTest::decidesFromTheAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failures");
    QTest::addColumn<ItemOutcome>("outcome");
    QTest::addColumn<int>("requests");
    QTest::newRow("500 once, then through") << 500 << 1 << ItemOutcome::Done << 2;
    QTest::newRow("503 twice, then through") << 503 << 2 << ItemOutcome::Done << 3;
    QTest::newRow("429 once, then through") << 429 << 1 << ItemOutcome::Done << 2;
    // Three failures use up the first try and both retries, so the success scripted behind them is
    // not reached.
    QTest::newRow("502 every time") << 502 << 3 << ItemOutcome::Failed << 3;
    QTest::newRow("400 is final") << 400 << 1 << ItemOutcome::Failed << 1;
    QTest::newRow("404 is final") << 404 << 1 << ItemOutcome::Failed << 1;
}

void JobRunnerTest::decidesFromTheAnswer()
{
    QFETCH(int, status);
    QFETCH(int, failures);
    QFETCH(ItemOutcome, outcome);
    QFETCH(int, requests);
    Rig rig;
    // The one-time answers are used up in order before the standing one below. Their numbered
    // bodies show which try a reason came from.
    for (int i = 0; i < failures; ++i)
        rig.server.onNext("POST", "/api/tags",
                          ScriptedAnswer::text(status, "text/plain", "refused " + QByteArray::number(i)));
    rig.server.on("POST", "/api/tags", ScriptedAnswer::json(200, tagAnswer));
    QCOMPARE(runToEnd(rig.runner.run(rig.tagItems(1))), JobEnd::Finished);
    QCOMPARE(rig.server.requests().size(), requests);
    const ItemResult result = rig.runner.results().value(0);
    QCOMPARE(result.outcome, outcome);
    // The reason kept is that of the last try: "refused 2" after three 502 answers, "refused 0"
    // after a single 400.
    if (outcome == ItemOutcome::Failed)
        QCOMPARE(result.reason, QStringLiteral("Exception: refused %1").arg(failures - 1));
}

void JobRunnerTest::anExpiredSessionStopsTheRest()
{
    Rig rig;
    // One request at a time makes the order certain: item 0 gets the 200 and item 1 the 401. With
    // four at once, later items would already be sent when the 401 came.
    rig.runner = JobRunner(JobRunnerOptions{1, 2, std::chrono::milliseconds(10)});
    rig.server.onNext("POST", "/api/tags", ScriptedAnswer::json(200, tagAnswer));
    rig.server.on("POST", "/api/tags", ScriptedAnswer::json(401, R"({"error":"expired"})"));
    QCOMPARE(runToEnd(rig.runner.run(rig.tagItems(5))), JobEnd::SessionExpired);
    // One success and one 401, which is not tried again although two retries are allowed.
    QCOMPARE(rig.server.requests().size(), 2);
    const QList<ItemResult> results = rig.runner.results();
    QCOMPARE(results[0].outcome, ItemOutcome::Done);
    QCOMPARE(results[1].outcome, ItemOutcome::Failed);
    for (int i = 2; i < 5; ++i)
        QCOMPARE(results[i], (ItemResult{ItemOutcome::NotAttempted, notSentReason(JobEnd::SessionExpired)}));
}

void JobRunnerTest::cancelStartsNothingMore()
{
    Rig rig;
    rig.server.on("POST", "/api/tags", ScriptedAnswer::held(ScriptedAnswer::json(200, tagAnswer)));
    JobEnd end = JobEnd::Finished;
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<JobEnd> job = rig.runner.run(rig.tagItems(10));
        end = co_await job;
        finished = true;
    };
    QCoro::Task<> running = run();
    // Cancelling before all four are held would leave the number of items sent to chance.
    QTRY_COMPARE(rig.server.heldCount(), 4);
    rig.runner.cancel();
    rig.server.releaseHeld();
    QTRY_VERIFY(finished);
    QCOMPARE(end, JobEnd::Cancelled);
    // Requests already under way are let finish and count as done, so items 0 to 3 are Done and
    // the other six were not sent.
    QCOMPARE(rig.server.requests().size(), 4);
    const QList<ItemResult> results = rig.runner.results();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(results[i].outcome, i < 4 ? ItemOutcome::Done : ItemOutcome::NotAttempted);
}

QTEST_GUILESS_MAIN(JobRunnerTest)
#include "JobRunnerTest.moc"
