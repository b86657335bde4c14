// What the containers make of a server that misbehaves: every fault ends in the container's
// error state with the error's text, the event loop keeps running, and nothing crashes.
#include "ContainerRig.h"
#include "FaultPeer.h"
#include "SelfSignedTlsServer.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include "errors/Error.h"
#include "repository/exceptions/RequestFailure.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Every peer a fault may need; only the ones a case asks for are started.
struct FaultScene {
    // Answers the faults that are a complete HTTP response; the others need one of the peers
    // below. Pointers a case does not use stay null, which the test relies on for its last checks.
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<TestHttpServer> redirectTarget;
    std::unique_ptr<FaultPeer> peer;
    std::unique_ptr<RefusingPort> refusing;
    std::unique_ptr<SelfSignedTlsServer> tls;
    QString url;

    // The names are those in the "fault" column of the test's data. One that matches no branch
    // ends the program through qFatal, so a misspelled row cannot run against an empty URL.
    explicit FaultScene(const QString &fault)
    {
        // Gives the same answer to whatever is asked, so one scene serves the entries, the tags
        // and the sign-in alike.
        const auto scripted = [this](ScriptedAnswer answer) {
            server = std::make_unique<TestHttpServer>();
            server->onAny(std::move(answer));
            url = server->baseUrl();
        };
        if (fault == "connection refused") {
            refusing = std::make_unique<RefusingPort>();
            url = refusing->baseUrl();
        } else if (fault == "reset mid-body" || fault == "cut short") {
            peer = std::make_unique<FaultPeer>(fault == "cut short" ? FaultPeer::Fault::CutShort
                                                                    : FaultPeer::Fault::ResetMidBody);
            url = peer->baseUrl();
        } else if (fault == "self-signed certificate") {
            tls = std::make_unique<SelfSignedTlsServer>();
            url = tls->baseUrl();
        } else if (fault == "redirect to another port") {
            // The target has to run before the answer is built, because its address with the port
            // goes into the Location header. It would answer with a good empty list, so a followed
            // redirect would show up as success.
            redirectTarget = std::make_unique<TestHttpServer>();
            redirectTarget->onAny(ScriptedAnswer::json(200, "[]"));
            ScriptedAnswer moved = ScriptedAnswer::json(302, "\"moved\"");
            moved.headers.append({"Location", redirectTarget->baseUrl().toUtf8() + "/api/entries"});
            scripted(moved);
        } else if (fault == "truncated JSON") {
            // The HTTP response is complete and only its JSON stops, in the middle of a key. That
            // sets it apart from "cut short", which is expected to end as a TransportError.
            scripted(ScriptedAnswer::json(200, R"([{"id":"e1","name":"first","url":"https://example.org","no)"));
        } else if (fault == "invalid UTF-8, charset named") {
            // In UTF-8 the byte E9 opens a sequence of three bytes, but a plain quote follows it,
            // so the text is invalid under the charset the header names.
            scripted(ScriptedAnswer::text(200, "application/json; charset=utf-8", "[\"caf\xe9\"]"));
        } else if (fault == "invalid UTF-8, no charset") {
            // C3 opens a sequence of two bytes and is again followed by a quote. With no charset
            // in the header, the JSON is still expected to be read as UTF-8 and refused.
            scripted(ScriptedAnswer::text(200, "application/json", "[\"caf\xc3\"]"));
        } else if (fault == "HTML 500") {
            scripted(ScriptedAnswer::text(500, "text/html; charset=utf-8",
                                          "<html><body><h1>Internal error</h1></body></html>"));
        } else if (fault == "Latin-1 error page, no charset") {
            // E9 is "é" in Latin-1. Unlike the JSON above, this HTML page without a charset is
            // expected to come out readable, as "café fermé".
            scripted(ScriptedAnswer::text(503, "text/html", "<p>caf\xe9 ferm\xe9</p>"));
        } else if (fault == "204") {
            scripted(ScriptedAnswer::text(204, "", ""));
        } else if (fault == "201") {
            // The body would do for a sign-in, token included; only the status differs from the
            // 200 of a normal answer. The expected result is still a failure.
            scripted(ScriptedAnswer::json(201, R"({"token":"t-201"})"));
        } else {
            qFatal("unknown fault %s", qPrintable(fault));
        }
    }
};

// Runs the call to its end and turns the outcome into two strings that a table row can hold; the
// result itself is dropped. Handlers are tried from top to bottom, so Error stands last and takes
// what the three before it did not. Exceptions of other types pass through. No row expects
// "success" or "Error", so either one fails the comparison.
template<typename T> std::pair<QString, QString> kindAndText(QCoro::Task<T> task)
{
    try {
        runToEnd(std::move(task));
        return {QStringLiteral("success"), {}};
    } catch (const RequestFailure &error) {
        return {QStringLiteral("RequestFailure"), error.text()};
    } catch (const TransportError &error) {
        return {QStringLiteral("TransportError"), error.text()};
    } catch (const FormatError &error) {
        return {QStringLiteral("FormatError"), error.text()};
    } catch (const Error &error) {
        return {QStringLiteral("Error"), error.text()};
    }
}

// Builds the list as text. With count 2 and notesSize 3 the ids are e0 and e1, both notes are
// "nnn" and one comma stands between the objects; count 0 gives "[]".
QByteArray bigEntryList(int count, int notesSize)
{
    QByteArray list = "[";
    const QByteArray notes(notesSize, 'n');
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        list += "{\"id\":\"e" + QByteArray::number(i) + "\",\"name\":\"entry " + QByteArray::number(i)
            + "\",\"url\":\"https://example.org/" + QByteArray::number(i) + "\",\"notes\":\"" + notes
            + "\",\"tags\":[]}";
    }
    return list + ']';
}

// Counts turns of the event loop; a handler that blocked the thread would stop it.
struct Heartbeat {
    // The timer's lambda holds this object's address, so a Heartbeat has to stay where it was
    // made; the QTimer member already rules out copies.
    Heartbeat()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++beats; });
        // Asks for a beat every millisecond. Ticks that fall due while the thread is busy are not
        // made up for, so the count shows turns of the loop rather than time passed.
        timer.start(1);
    }
    QTimer timer;
    int beats = 0;
};

} // namespace

// Qt Test pairs slots by name: the one ending in _data fills a table, and the slot without that
// ending runs once for each row of it.
class ContainerFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void everyContainerShowsTheErrorOfTheFault_data();
    void everyContainerShowsTheErrorOfTheFault();
    void aResponseThatNeverEndsKeepsLoadingWhileTheLoopRuns();
    void aFiftyMegabyteListArrivesWhileTheLoopRuns();
    void aLatin1BodyIsReadInItsCharset();
};

void ContainerFaultsTest::everyContainerShowsTheErrorOfTheFault_data()
{
    // The kinds and texts are those of the repository call; the containers must show the
    // same text. Entries and tags behave alike for every fault here.
    QTest::addColumn<QString>("fault");
    // The kind is compared exactly with what kindAndText returns, while the text columns are
    // regular expressions. Literal texts with special characters therefore go through escape().
    QTest::addColumn<QString>("listKind");
    QTest::addColumn<QString>("listText"); // a pattern for the whole text
    QTest::addColumn<QString>("loginKind");
    QTest::addColumn<QString>("loginText");

    // Holds no character that is special in a regular expression, so the rows can put a pattern
    // behind it without escaping.
    const QString transport = QStringLiteral("The request to the server failed: ");
    // The end of the message is matched loosely, by either of two words, as the wording of a
    // network error may differ between systems.
    QTest::newRow("connection refused") << "connection refused"
                                        << "TransportError" << transport + ".*(connect|refused).*"
                                        << "TransportError" << transport + ".*(connect|refused).*";
    QTest::newRow("reset mid-body") << "reset mid-body"
                                    << "TransportError" << transport + ".*reset.*"
                                    << "TransportError" << transport + ".*reset.*";
    QTest::newRow("cut short") << "cut short"
                               << "TransportError" << transport + ".*(closed|remaining).*"
                               << "TransportError" << transport + ".*(closed|remaining).*";
    QTest::newRow("self-signed certificate") << "self-signed certificate"
                                             << "TransportError" << transport + ".*certificate.*"
                                             << "TransportError" << transport + ".*certificate.*";
    QTest::newRow("truncated JSON") << "truncated JSON"
                                    << "FormatError"
                                    << "Invalid JSON: .+"
                                    << "FormatError"
                                    << "Invalid JSON: .+";
    QTest::newRow("invalid UTF-8, charset named") << "invalid UTF-8, charset named"
                                                  << "FormatError"
                                                  << ".*not valid UTF-8.*"
                                                  << "FormatError"
                                                  << ".*not valid UTF-8.*";
    QTest::newRow("invalid UTF-8, no charset") << "invalid UTF-8, no charset"
                                               << "FormatError"
                                               << ".*not valid UTF-8.*"
                                               << "FormatError"
                                               << ".*not valid UTF-8.*";
    // A refusal's body is shown as it came for the lists; sign-in decodes it as JSON.
    QTest::newRow("HTML 500") << "HTML 500"
                              << "RequestFailure"
                              << QRegularExpression::escape(
                                     "Exception: <html><body><h1>Internal error</h1></body></html>")
                              << "FormatError"
                              << "Invalid JSON: .+";
    QTest::newRow("Latin-1 error page, no charset")
        << "Latin-1 error page, no charset"
        << "RequestFailure" << QRegularExpression::escape(QString::fromUtf8("Exception: <p>café fermé</p>"))
        << "FormatError"
        << "Invalid JSON: .+";
    // With an empty body nothing follows the prefix. The pattern is anchored, so a single further
    // character would fail the row.
    QTest::newRow("204") << "204"
                         << "RequestFailure"
                         << "Exception: "
                         << "FormatError"
                         << "Invalid JSON: .+";
    // The two texts show the two ways of reading a refusal: the lists keep the raw body with its
    // quotes, while the sign-in prints the decoded map, {token: t-201}.
    QTest::newRow("201") << "201"
                         << "RequestFailure" << QRegularExpression::escape(R"(Exception: {"token":"t-201"})")
                         << "RequestFailure" << QRegularExpression::escape("Exception: {token: t-201}");
    // The 302 itself is reported as the refusal. Its body is a JSON string, so the quotes stay for
    // the lists and are gone once the sign-in has decoded it.
    QTest::newRow("redirect to another port")
        << "redirect to another port"
        << "RequestFailure" << QRegularExpression::escape("Exception: \"moved\"") << "RequestFailure"
        << "Exception: moved";
}

void ContainerFaultsTest::everyContainerShowsTheErrorOfTheFault()
{
    QFETCH(QString, fault);
    QFETCH(QString, listKind);
    QFETCH(QString, listText);
    QFETCH(QString, loginKind);
    QFETCH(QString, loginText);
    // Anchoring makes the pattern cover the whole text, not a part of it. The dot does not match a
    // line break here, so a message of several lines would fail a pattern such as "Invalid JSON:
    // .+".
    const QRegularExpression listPattern(QRegularExpression::anchoredPattern(listText));
    const QRegularExpression loginPattern(QRegularExpression::anchoredPattern(loginText));

    // The scene comes before the rig and so outlives it: the containers are closed while their
    // peer still exists.
    FaultScene scene(fault);
    ContainerRig rig(scene.url);

    // The repository calls themselves.
    const auto [entriesKind, entriesError] = kindAndText(rig.repository->getEntries());
    QCOMPARE(entriesKind, listKind);
    QVERIFY2(listPattern.match(entriesError).hasMatch(), qPrintable(entriesError));
    const auto [tagsKind, tagsError] = kindAndText(rig.repository->getTags());
    QCOMPARE(tagsKind, listKind);
    QVERIFY2(listPattern.match(tagsError).hasMatch(), qPrintable(tagsError));
    // The sign-in is given the URL directly, while the two list calls above take no address and
    // depend on the one the rig has stored.
    const auto [signInKind, signInError] = kindAndText(rig.repository->login("ann", "secret", scene.url));
    QCOMPARE(signInKind, loginKind);
    QVERIFY2(loginPattern.match(signInError).hasMatch(), qPrintable(signInError));

    // The containers show that text.
    Delivered entries(*rig.entries);
    Delivered tags(*rig.tags);
    Delivered login(*rig.login);
    rig.entries->add(EntriesEventRefresh{});
    rig.tags->add(TagEventRefresh{});
    rig.login->add(LoginButtonPressed{scene.url, QStringLiteral("ann"), QStringLiteral("secret")});
    QTRY_VERIFY(entries.last<EntriesStateError>() != nullptr);
    QTRY_VERIFY(tags.last<TagStateError>() != nullptr);
    QTRY_VERIFY(login.last<LoginStateFailure>() != nullptr);
    QVERIFY2(listPattern.match(entries.last<EntriesStateError>()->error).hasMatch(),
             qPrintable(entries.last<EntriesStateError>()->error));
    QVERIFY2(listPattern.match(tags.last<TagStateError>()->error).hasMatch(),
             qPrintable(tags.last<TagStateError>()->error));
    QVERIFY2(loginPattern.match(login.last<LoginStateFailure>()->error).hasMatch(),
             qPrintable(login.last<LoginStateFailure>()->error));
    // The recorders keep the whole history, so null means that no such state was delivered at any
    // time, not just that it is not the latest.
    QCOMPARE(entries.last<EntriesStateData>(), nullptr);
    QCOMPARE(tags.last<TagStateData>(), nullptr);
    QCOMPARE(login.last<LoginStateDone>(), nullptr);
    // The token the rig began with must survive the failed sign-in. In the "201" case this also
    // shows that "t-201" was not stored.
    QCOMPARE(rig.store->value(SessionKey::Token), QStringLiteral("rig-token"));

    // Nothing goes beyond the first peer: no redirect is followed, no certificate waved through.
    if (scene.redirectTarget)
        QCOMPARE(scene.redirectTarget->requests().size(), 0);
    // Set in the certificate case alone. A count of zero means that the connection ended before a
    // request, with the token or password in it, reached the server.
    if (scene.tls)
        QCOMPARE(scene.tls->requestCount(), 0);
}

void ContainerFaultsTest::aResponseThatNeverEndsKeepsLoadingWhileTheLoopRuns()
{
    // Held by pointer so that the test can destroy the peer, and with it the open connections,
    // before the test ends.
    auto silent = std::make_unique<FaultPeer>(FaultPeer::Fault::NeverEnds);
    TestHttpServer healthy;
    healthy.on(
        "GET", "/api/entries",
        ScriptedAnswer::json(200, R"([{"id":"e1","name":"back","url":"https://example.org","notes":null,"tags":[]}])"));
    healthy.on("GET", "/api/tags", ScriptedAnswer::json(200, R"([{"id":"t1","name":"news"}])"));
    ContainerRig rig(silent->baseUrl());
    Delivered entries(*rig.entries);
    Delivered tags(*rig.tags);
    Heartbeat heartbeat;

    rig.entries->add(EntriesEventRefresh{});
    rig.tags->add(TagEventRefresh{});
    // Two answers begun means that both the entries and the tags request have reached the peer.
    // The beats are read after that, so the ones counted next fall in the time when both handlers
    // are waiting.
    QTRY_COMPARE(silent->answeredCount(), 2);
    const int beatsWhenStuck = heartbeat.beats;
    // At one beat per millisecond this takes at least about 50 ms, well within the default timeout
    // of QTRY_VERIFY.
    QTRY_VERIFY(heartbeat.beats > beatsWhenStuck + 50);
    QVERIFY(std::holds_alternative<EntriesStateLoading>(rig.entries->state()));
    QVERIFY(std::holds_alternative<TagStateLoading>(rig.tags->state()));

    // The user points the program at a server that answers and refreshes again.
    rig.store->setValue(SessionKey::Url, healthy.baseUrl());
    rig.entries->add(EntriesEventRefresh{});
    rig.tags->add(TagEventRefresh{});
    QTRY_VERIFY(entries.last<EntriesStateData>() != nullptr);
    QTRY_VERIFY(tags.last<TagStateData>() != nullptr);
    QCOMPARE(entries.last<EntriesStateData>()->entries.value(0).name, QStringLiteral("back"));
    QCOMPARE(tags.last<TagStateData>()->tags.value(0).name, QStringLiteral("news"));
    // The second refresh has delivered its data while the first still waits for the silent peer.
    // The one handler left shows that a refresh does not queue behind a stuck one.
    QCOMPARE(rig.entries->runningHandlers(), 1);

    // When the silent peer finally drops the connection, the stuck handlers end too.
    silent.reset();
    QTRY_COMPARE(rig.entries->runningHandlers(), 0);
    QTRY_COMPARE(rig.tags->runningHandlers(), 0);
}

void ContainerFaultsTest::aFiftyMegabyteListArrivesWhileTheLoopRuns()
{
    // 5000 entries with notes of 10000 bytes make exactly 50,000,000 bytes; the ids, names and
    // punctuation around them lift the body above the limit checked below.
    const int count = 5000;
    const QByteArray body = bigEntryList(count, 10000);
    QVERIFY(body.size() > 50'000'000);
    TestHttpServer server;
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, body));
    ContainerRig rig(server.baseUrl());
    Delivered entries(*rig.entries);
    Heartbeat heartbeat;
    // Stays at -1 if Loading is never delivered, which the check near the end turns into a failure
    // instead of a comparison with a meaningless start.
    int beatsAtLoading = -1;
    // The subscription is kept in a variable for the length of the test. It is declared after what
    // its lambda refers to, so it is destroyed first.
    const Subscription watch = rig.entries->listen([&](const EntriesState &state) {
        if (std::holds_alternative<EntriesStateLoading>(state))
            beatsAtLoading = heartbeat.beats;
    });

    rig.entries->add(EntriesEventRefresh{});
    // Receiving and decoding this much can take longer than the default of five seconds, hence the
    // limit of one minute.
    QTRY_VERIFY_WITH_TIMEOUT(entries.last<EntriesStateData>() != nullptr, 60000);
    // Refers into the recorder's vector, which may move its elements when another state arrives.
    // The event loop must not run again while this reference is in use.
    const QList<Entry> &list = entries.last<EntriesStateData>()->entries;
    QCOMPARE(list.size(), count);
    // The last id, e4999, and the full length of its notes show that the end of the body arrived
    // and was decoded too.
    QCOMPARE(list.last().id, QStringLiteral("e%1").arg(count - 1));
    QCOMPARE(list.last().notes->size(), 10000);
    QVERIFY(beatsAtLoading >= 0);
    // The beats are read once the data is there, so one beat since Loading is enough. This proves
    // that the loop turned in between, not that it ran without pauses.
    QVERIFY2(heartbeat.beats > beatsAtLoading, "the event loop stood still while the body came in");
}

void ContainerFaultsTest::aLatin1BodyIsReadInItsCharset()
{
    TestHttpServer server;
    server.on(
        "GET", "/api/entries",
        ScriptedAnswer::text(200, "application/json; charset=ISO-8859-1",
                             "[{\"id\":\"e1\",\"name\":\"caf\xe9 "
                             "cr\xe8me\",\"url\":\"https://example.org/\",\"notes\":\"\xa9 \xbd\",\"tags\":[]}]"));
    // Uses another name for the same charset, with no space after the semicolon. The literal is
    // split after \xdc because the "be" that follows are hex digits and would be read as part of
    // the escape.
    server.on("GET", "/api/tags",
              ScriptedAnswer::text(200, "application/json;charset=latin1",
                                   "[{\"id\":\"t\",\"name\":\"\xdc"
                                   "bersicht\"}]"));
    ContainerRig rig(server.baseUrl());
    Delivered entries(*rig.entries);
    Delivered tags(*rig.tags);
    rig.entries->add(EntriesEventRefresh{});
    rig.tags->add(TagEventRefresh{});
    QTRY_VERIFY(entries.last<EntriesStateData>() != nullptr);
    QTRY_VERIFY(tags.last<TagStateData>() != nullptr);
    // E9 and E8 must come out as "é" and "è". Read as UTF-8, these bytes would be invalid and
    // there would be no data state to look at.
    QCOMPARE(entries.last<EntriesStateData>()->entries.value(0).name, QString::fromUtf8("café crème"));
    QCOMPARE(entries.last<EntriesStateData>()->entries.value(0).notes, QString::fromUtf8("© ½"));
    QCOMPARE(tags.last<TagStateData>()->tags.value(0).name, QString::fromUtf8("Übersicht"));
}

// Runs the tests under a QCoreApplication, which gives them an event loop without a display. The
// class with Q_OBJECT lives in this source file, so its moc output is included below.
QTEST_GUILESS_MAIN(ContainerFaultsTest)
#include "ContainerFaultsTest.moc"
