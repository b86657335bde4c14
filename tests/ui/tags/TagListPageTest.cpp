// The tag page driven as a user would in an offscreen window: the grid's geometry at several
// widths, what each TagBloc state shows, opening the forms, refreshing, and deleting a tag
// after the confirmation in a snack bar. A local HTTP server stands in for the collection
// server, so every event goes through the real TagBloc to real requests.

#include "SnackBarQueue.h"
#include "domain/Tag.h"
#include "TagPageHarness.h"
#include "TagServer.h"
#include "UiSetup.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/tags/TagBloc.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <algorithm>
#include <cmath>

// Each test run gets a new server from init() and builds its own TagPageHarness on a store signed
// in to that server. The tests act through clicks, long presses and keys, then compare the items
// on the page, the names in tagEvents() and the requests the server received. A path can be
// scripted again midway, which makes the next load differ from the first. Loading and drawing take
// turns of the event loop, so results that depend on them are polled with the QTRY macros, while
// effects expected at once use the plain ones.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The default list. Its order matters: tests take the first card for "work" (t1) and the second
// for "home" (t2).
const QByteArray workAndHome = tagListJson({{"t1", "work"}, {"t2", "home"}});

// Keeps the order of the list it is given, so a caller that checks positions sorts with
// inReadingOrder() first. A card without a "name" property would give an empty string.
QStringList namesOf(const QList<QQuickItem *> &cards)
{
    QStringList names;
    for (QQuickItem *card : cards)
        names.append(card->property("name").toString());
    return names;
}

// Cards in reading order: row by row from the top, each row from the left.
QList<QQuickItem *> inReadingOrder(QList<QQuickItem *> cards)
{
    // Scene coordinates make cards comparable whatever their parent items are. Tops within half a
    // pixel count as one row, so rounding cannot split a row. Rows lie far enough apart for this
    // to stay a consistent order: in a page 400 wide they are about 147 apart.
    std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene({0, 0});
        const QPointF pb = b->mapToScene({0, 0});
        return std::abs(pa.y() - pb.y()) > 0.5 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return cards;
}

// The text that shows a card's name.
QQuickItem *nameOf(QQuickItem *card)
{
    // The class is matched by its meta-object name, which needs no private Qt Quick header. With
    // several texts in a card the first one found wins; with none the result is null, so callers
    // check it before reading properties.
    for (QQuickItem *item : card->findChildren<QQuickItem *>()) {
        if (item->inherits("QQuickText"))
            return item;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls init() and cleanup() around each
// of them, once per row where a function has a partner ending in _data. A new test has to be a
// slot here to be run at all.
class TagListPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridFollowsPageWidth_data();
    void gridFollowsPageWidth();
    void stateViewFollowsTagBloc_data();
    void stateViewFollowsTagBloc();
    void spinnerWhileLoadingThenCards();
    void emptyListSaysWhatToDo();
    void cardsNameTheirTagsInOrder();
    void aLongNameKeepsToOneLine();

    void tapOpensTheTagsEditForm();
    void everyAddControlOpensAnEmptyCreationForm_data();
    void everyAddControlOpensAnEmptyCreationForm();
    void refreshControlsReloadTheTags_data();
    void refreshControlsReloadTheTags();
    void shortcutsWaitWhileAFormCoversThePage();
    void cardsGoneFromTheListLeaveFocusAndAccessibility();

    void confirmedDeletionSendsOneEventForThatTag();
    void unansweredConfirmationDeletesNothing();
    void confirmationsQueueOneBehindAnother();
    void confirmationDeletesItsTagAfterTheGridWasRedrawn();

private:
    // Created anew by init() and released by cleanup(). The harness is a local of the test
    // function, so it is gone before the server is, even when a failed check returns early.
    std::unique_ptr<TestHttpServer> m_server;
};

void TagListPageTest::init()
{
    m_server = std::make_unique<TestHttpServer>();
    // No test here looks at entries; this lets a request for them succeed with an empty list.
    m_server->on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, workAndHome));
    // Both deletions are scripted to succeed, so a request for the wrong tag would be answered
    // normally and has to be caught by counting the requests per path.
    m_server->on("DELETE", "/api/tags/t1", ScriptedAnswer::json(200, "{}"));
    m_server->on("DELETE", "/api/tags/t2", ScriptedAnswer::json(200, "{}"));
}

void TagListPageTest::cleanup()
{
    m_server.reset();
}

void TagListPageTest::gridFollowsPageWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // The expected counts equal the width divided by 220, rounded up: 220 gives 1, 221 gives 2,
    // 441 gives 3 and 660 still gives 3. The pairs 220 and 221 pin the exact width at which a
    // column is added.
    QTest::newRow("220: one column") << 220 << 1;
    QTest::newRow("221: two columns") << 221 << 2;
    QTest::newRow("400: two columns") << 400 << 2;
    QTest::newRow("441: three columns") << 441 << 3;
    QTest::newRow("660: three wider cells") << 660 << 3;
}

void TagListPageTest::gridFollowsPageWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    // Seven tags fill more than one row at every width tested; three columns, for instance, give
    // rows of 3, 3 and 1.
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, numberedTagsJson(7)));
    TagPageHarness harness(signedInStore(*m_server), width, 900);
    QTRY_VERIFY(!harness.findAll("tagCard").isEmpty());

    const QList<QQuickItem *> cards = inReadingOrder(harness.findAll("tagCard"));
    // The gaps of 20 lie only between columns, and the cells share what is left. At 441 with three
    // columns that is (441 - 40) / 3, about 133.7; at 660 it is 620 / 3, about 206.7, so cells
    // stretch until the next column fits.
    const qreal cellWidth = (width - 20.0 * (columns - 1)) / columns;
    const qreal cellHeight = cellWidth / 1.5;
    const QPointF first = cards.first()->mapToScene({0, 0});
    QCOMPARE(first.x(), 0.0);

    int inFirstRow = 0;
    for (int i = 0; i < cards.size(); ++i) {
        QQuickItem *card = cards.at(i);
        QCOMPARE(card->width(), cellWidth);
        QCOMPARE(card->height(), cellHeight);
        const QPointF at = card->mapToScene({0, 0});
        // The sorted index gives the expected place: with three columns, card 4 belongs in row 1,
        // column 1. The vertical position is measured from the first card because the action row
        // pushes the grid down.
        const int row = i / columns;
        const int column = i % columns;
        QCOMPARE(at.x(), column * (cellWidth + 20));
        QCOMPARE(at.y(), first.y() + row * (cellHeight + 20));
        if (row == 0)
            ++inFirstRow;
    }
    QCOMPARE(inFirstRow, std::min(columns, int(cards.size())));
    QCOMPARE(namesOf(cards).first(), QStringLiteral("tag 1"));
    // The action row stands above the cells, inside the same scrolling column; on a page
    // too narrow for both buttons, "add" goes onto a line of its own.
    QVERIFY(harness.find("actionRow")->mapToScene({0, 0}).y() < first.y());
    const qreal refreshTop = harness.find("refresh")->mapToScene({0, 0}).y();
    const qreal addTop = harness.find("add")->mapToScene({0, 0}).y();
    // Both directions are checked: at 220 and 221 "add" must be lower than "refresh", and at the
    // wider widths it must not be.
    QCOMPARE(addTop > refreshTop, width < 250);

    // Plain numbers for one width, so that a mistake in the formula above cannot hide by being
    // repeated: (400 - 20) / 2 is 190.
    if (width == 400) {
        QCOMPARE(cellWidth, 190.0);
        QCOMPARE(cards.first()->height(), 190.0 / 1.5);
    }
}

void TagListPageTest::stateViewFollowsTagBloc_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("expired session: prompt to refresh") << 401 << QByteArray("{}") << "Please refresh!";
    // The empty text means that the expected words are not fixed here; the test reads them from
    // the bloc's error state.
    QTest::newRow("server failure: its text") << 500 << QByteArray("\"database is down\"") << "";
}

void TagListPageTest::stateViewFollowsTagBloc()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(status, body));
    TagPageHarness harness(signedInStore(*m_server), 400);

    const auto bloc = harness.registry().get<TagBloc>();
    if (shown.isEmpty()) {
        // Waiting for the error state first keeps std::get below from throwing, since a failed
        // wait leaves the test function.
        QTRY_VERIFY(std::holds_alternative<TagStateError>(bloc->state()));
        shown = std::get<TagStateError>(bloc->state()).error;
        QVERIFY2(shown.startsWith("Exception: "), qPrintable(shown));
    } else {
        // The refusal signs the user out; the tags go back to their initial state.
        const auto authentication = harness.registry().get<AuthenticationBloc>();
        QTRY_VERIFY(std::holds_alternative<AuthenticationBlocStateLoggedOut>(authentication->state()));
        // Checked without waiting: by the time the sign-out can be seen, the tags must already be
        // reset.
        QVERIFY(std::holds_alternative<TagStateInitial>(bloc->state()));
    }
    // The item is looked up again at each poll because it may not exist yet; until it does, the
    // empty string stands for it and does not match the expected text.
    QTRY_COMPARE(harness.find("stateText") ? harness.find("stateText")->property("text").toString() : QString(), shown);
    QVERIFY(harness.findAll("tagCard").isEmpty());
    QVERIFY(!harness.find("stateSpinner"));
    // The action row and the add button stay usable whatever the state.
    QVERIFY(harness.find("refresh")->isEnabled());
    QVERIFY(harness.find("add")->isEnabled());
    QVERIFY(harness.find("fab")->isEnabled());
}

void TagListPageTest::spinnerWhileLoadingThenCards()
{
    // Holding the answer back freezes the page in its loading state, so the spinner can be checked
    // without racing the reply.
    m_server->on("GET", "/api/tags", ScriptedAnswer::held(ScriptedAnswer::json(200, workAndHome)));
    TagPageHarness harness(signedInStore(*m_server), 400);

    // A held count of 1 shows that the request has arrived and is unanswered, so the checks that
    // follow really look at a load in progress.
    QTRY_COMPARE(m_server->heldCount(), 1);
    QTRY_VERIFY(harness.find("stateSpinner"));
    QVERIFY(!harness.find("stateText"));
    QVERIFY(harness.findAll("tagCard").isEmpty());

    m_server->releaseHeld();
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    QVERIFY(!harness.find("stateSpinner"));
}

// No cards, but the action row, and in place of the grid what to do; the Unused view of no
// tags at all says the same rather than that every tag is in use.
void TagListPageTest::emptyListSaysWhatToDo()
{
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, "[]"));
    TagPageHarness harness(signedInStore(*m_server), 400);

    // An empty list still counts as showing the grid. Waiting for this also makes the absence of
    // cards meaningful, as there are none during loading either.
    QTRY_COMPARE(harness.page()->property("showsGrid").toBool(), true);
    QVERIFY(harness.find("refresh"));
    QVERIFY(harness.find("add"));
    QVERIFY(harness.findAll("tagCard").isEmpty());
    QVERIFY(!harness.find("stateText"));
    QVERIFY(!harness.find("stateSpinner"));
    QTRY_VERIFY(harness.find("emptyNote"));
    QCOMPARE(harness.find("emptyNote")->property("text").toString(), QStringLiteral("No tags yet."));
    harness.click(harness.find("unusedButton"));
    QTRY_VERIFY(harness.find("unusedButton")->property("checked").toBool());
    QCOMPARE(harness.find("emptyNote")->property("text").toString(), QStringLiteral("No tags yet."));
    // Clicked while the Unused view is checked, so the button under the note has to work there
    // too. A screen count of 2 is the page plus the form on top of it.
    harness.click(harness.find("emptyAdd"));
    QTRY_COMPARE(harness.screenCount(), 2);
    QCOMPARE(harness.topScreen()->objectName(), QStringLiteral("TagCreatePage"));
}

void TagListPageTest::cardsNameTheirTagsInOrder()
{
    m_server->on("GET", "/api/tags",
                 ScriptedAnswer::json(200, tagListJson({{"b", "Zeta"}, {"a", "alpha beta"}, {"c", "  "}})));
    TagPageHarness harness(signedInStore(*m_server), 700);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 3);

    const QList<QQuickItem *> cards = inReadingOrder(harness.findAll("tagCard"));
    QCOMPARE(namesOf(cards), QStringList({"Zeta", "alpha beta", "  "}));
    for (QQuickItem *card : cards) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), card->property("name").toString());
    }
}

// In a window 400 wide a name longer than its card is cut at its end on one line, never broken
// at its hyphens; the card still names the whole tag, aloud and in its tooltip.
void TagListPageTest::aLongNameKeepsToOneLine()
{
    const QString name = QStringLiteral("self-hosted-home-server-notes");
    // The second, shorter name also has hyphens; it checks that a name is kept to one line whether
    // or not it is too long.
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"a", name}, {"b", "self-hosted"}})));
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);

    for (QQuickItem *card : harness.findAll("tagCard")) {
        QQuickItem *label = nameOf(card);
        QVERIFY(label);
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name), card->property("name"));
    }
    QQuickItem *longer = inReadingOrder(harness.findAll("tagCard")).first();
    QVERIFY(nameOf(longer)->property("truncated").toBool());
    // The pointer only hovers over the middle of the card, without a press that would open the
    // form. The tooltip is found as a plain QObject, and its visibility is polled because it may
    // appear after a delay.
    QTest::mouseMove(harness.window(), longer->mapToScene({longer->width() / 2, longer->height() / 2}).toPoint());
    QObject *tip = longer->findChild<QObject *>(QStringLiteral("wholeName"));
    QVERIFY(tip);
    QTRY_VERIFY(tip->property("visible").toBool());
    QCOMPARE(tip->property("text").toString(), name);
}

void TagListPageTest::tapOpensTheTagsEditForm()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);

    harness.click(inReadingOrder(harness.findAll("tagCard")).at(1));
    QTRY_COMPARE(harness.topScreen()->objectName(), QStringLiteral("TagEditPage"));
    QVERIFY(harness.waitForScreens());
    QCOMPARE(harness.find("nameField")->property("text").toString(), QStringLiteral("home"));
    // The id is checked besides the name shown, as it is what identifies the tag when the form is
    // used.
    QCOMPARE(harness.topScreen()->property("tag").value<Tag>().id, QStringLiteral("t2"));
    // The list is empty although the tags have been loaded, so the first load is not counted in
    // tagEvents() and opening a form must add nothing to it.
    QCOMPARE(harness.tagEvents(), QStringList());
}

void TagListPageTest::everyAddControlOpensAnEmptyCreationForm_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("add button") << "add";
    QTest::newRow("floating add button") << "fab";
    // An empty control name selects the keyboard path in the test.
    QTest::newRow("Ctrl+N") << "";
}

void TagListPageTest::everyAddControlOpensAnEmptyCreationForm()
{
    QFETCH(QString, control);
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);

    if (control.isEmpty())
        harness.pressKey(Qt::Key_N, Qt::ControlModifier);
    else
        harness.click(harness.find(control));
    QTRY_COMPARE(harness.topScreen()->objectName(), QStringLiteral("TagCreatePage"));
    QVERIFY(harness.waitForScreens());
    QCOMPARE(harness.screenCount(), 2);
    QCOMPARE(harness.find("nameField")->property("text").toString(), QString());
    // A new form must not complain about its empty name before the user has done anything.
    QCOMPARE(harness.find("nameField")->property("errorText").toString(), QString());
    QCOMPARE(harness.tagEvents(), QStringList());
}

void TagListPageTest::refreshControlsReloadTheTags_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    // A row gives either a control to click or a key to press; 0 is a filler that is not read when
    // a control is named.
    QTest::newRow("refresh button") << "refresh" << 0;
    QTest::newRow("F5") << "" << int(Qt::Key_F5);
    QTest::newRow("Ctrl+R") << "" << int(Qt::Key_R);
}

void TagListPageTest::cardsGoneFromTheListLeaveFocusAndAccessibility()
{
    m_server->on(
        "GET", "/api/tags",
        ScriptedAnswer::json(
            200, tagListJson({{"t1", "work"}, {"t2", "home"}, {"t3", "travel"}, {"t4", "books"}, {"t5", "music"}})));
    // At 1024 the five cards fit in a single row, so all of them are on screen before the list
    // shrinks.
    TagPageHarness harness(signedInStore(*m_server), 1024);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 5);
    // Scripted only after the five cards are up; done earlier, the first load could already return
    // two tags and no card would ever be dropped.
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t2", "home"}, {"t5", "music"}})));
    harness.click(harness.find("refresh"));
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    const QList<QQuickItem *> shown = harness.findAll("tagCard");

    // Every card the page still holds that is not in the list is out of sight for the screen
    // reader, not only undrawn.
    const auto cardsNotShown = [&] {
        QList<QQuickItem *> cards;
        QList<QQuickItem *> below = harness.page()->childItems();
        while (!below.isEmpty()) {
            QQuickItem *item = below.takeFirst();
            below += item->childItems();
            if (item->objectName() == QStringLiteral("tagCard") && !shown.contains(item))
                cards.append(item);
        }
        return cards;
    };
    QTRY_VERIFY(std::none_of(cardsNotShown().cbegin(), cardsNotShown().cend(),
                             [](QQuickItem *card) { return card->isVisible(); }));
    for (QQuickItem *card : cardsNotShown())
        QVERIFY(QAccessible::queryAccessibleInterface(card)->state().invisible);

    // Tab from the refresh button meets one shown card and no other: the grid is one tab stop,
    // at its current card (the first before the grid was entered).
    QList<QQuickItem *> reached;
    QQuickItem *start = harness.find("refresh");
    QQuickItem *current = start;
    // The focus chain is a ring, so the walk ends on returning to the start or on meeting an item
    // again; the limit of 40 steps bounds it in any case.
    for (int step = 0; step < 40; ++step) {
        current = current->nextItemInFocusChain(true);
        if (!current || current == start || reached.contains(current))
            break;
        reached.append(current);
    }
    int cardsReached = 0;
    for (QQuickItem *item : std::as_const(reached)) {
        // Focus may land on an item inside a card, so the parents are climbed until a card is
        // found. Each stop adds one at most, but two stops inside the same card would count as two
        // and fail the check for a single tab stop.
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            if (up->objectName() == QStringLiteral("tagCard")) {
                QVERIFY2(shown.contains(up), "Tab reaches a card that is not shown");
                ++cardsReached;
                break;
            }
        }
    }
    QCOMPARE(cardsReached, 1);
}

void TagListPageTest::refreshControlsReloadTheTags()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    // Forgets the request made by the first load, so the count of 1 at the end belongs to the
    // refresh alone.
    m_server->clearRequests();
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t3", "travel"}})));

    if (!control.isEmpty())
        harness.click(harness.find(control));
    else
        harness.pressKey(Qt::Key(key), key == Qt::Key_R ? Qt::ControlModifier : Qt::NoModifier);
    // Exactly one event, checked at once: the control sends it directly, while the new cards have
    // to wait for the server.
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventRefresh"}));
    QTRY_COMPARE(namesOf(harness.findAll("tagCard")), QStringList({"travel"}));
    QCOMPARE(m_server->requestsTo("GET", "/api/tags").size(), 1);
}

void TagListPageTest::shortcutsWaitWhileAFormCoversThePage()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    harness.click(harness.find("add"));
    QTRY_COMPARE(harness.topScreen()->objectName(), QStringLiteral("TagCreatePage"));
    QVERIFY(harness.waitForScreens());

    harness.pressKey(Qt::Key_F5);
    harness.pressKey(Qt::Key_N, Qt::ControlModifier);
    // A second form from Ctrl+N would make the count 3, and a reload from F5 would appear among
    // the events.
    QCOMPARE(harness.screenCount(), 2);
    QCOMPARE(harness.tagEvents(), QStringList());

    harness.pressKey(Qt::Key_Escape);
    QTRY_COMPARE(harness.screenCount(), 1);
    QVERIFY(harness.waitForScreens());
    // The same key must work again once the form is closed, which shows that it was silent above
    // because of the form and not because key presses fail to arrive.
    harness.pressKey(Qt::Key_F5);
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventRefresh"}));
}

void TagListPageTest::confirmedDeletionSendsOneEventForThatTag()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    // Changed after both cards are up, so that a list loaded after the deletion no longer holds
    // "work".
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t2", "home"}})));

    harness.longPress(inReadingOrder(harness.findAll("tagCard")).first());
    SnackBarQueue *bars = harness.snackBars();
    QTRY_VERIFY(bars->isShowing());
    QCOMPARE(bars->message(), QStringLiteral("Do you want to delete Tag work?"));
    QCOMPARE(bars->actionLabel(), QStringLiteral("Delete"));
    // A long press neither opens the tag nor sends anything by itself.
    QCOMPARE(harness.screenCount(), 1);
    QCOMPARE(harness.tagEvents(), QStringList());

    harness.click(harness.snackBarAction());
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventDeleteTag"}));
    QTRY_COMPARE(namesOf(harness.findAll("tagCard")), QStringList({"home"}));
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 1);
    // Counting the other tag's requests as well proves that the deletion went to the pressed
    // card's tag and to no other.
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t2").size(), 0);
    QVERIFY(!bars->isShowing());
    QCOMPARE(harness.screenCount(), 1);
}

void TagListPageTest::unansweredConfirmationDeletesNothing()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    SnackBarQueue *bars = harness.snackBars();
    // Set before the bar appears, to let it time out while the test polls. Nothing clicks or
    // dismisses it here, unlike in the queue test.
    bars->setDuration(300);

    harness.longPress(inReadingOrder(harness.findAll("tagCard")).first());
    QTRY_VERIFY(bars->isShowing());
    QTRY_VERIFY(!bars->isShowing());
    QCOMPARE(harness.tagEvents(), QStringList());
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 0);
    QCOMPARE(harness.findAll("tagCard").size(), 2);
}

void TagListPageTest::confirmationsQueueOneBehindAnother()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    SnackBarQueue *bars = harness.snackBars();

    const QList<QQuickItem *> cards = inReadingOrder(harness.findAll("tagCard"));
    harness.longPress(cards.at(0));
    harness.longPress(cards.at(1));
    // The second long press must not replace the first question; the waiting count of 1 leaves out
    // the bar that is showing.
    QCOMPARE(bars->message(), QStringLiteral("Do you want to delete Tag work?"));
    QCOMPARE(bars->waitingCount(), 1);

    bars->dismiss(); // as when the first one's time is up
    QCOMPARE(bars->message(), QStringLiteral("Do you want to delete Tag home?"));
    harness.click(harness.snackBarAction());
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventDeleteTag"}));
    QTRY_COMPARE(m_server->requestsTo("DELETE", "/api/tags/t2").size(), 1);
    // Dismissing the first question is no consent, so t1 must stay untouched while the answer to
    // the second deletes t2.
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 0);
}

void TagListPageTest::confirmationDeletesItsTagAfterTheGridWasRedrawn()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
    // A QPointer turns null when the card is destroyed, which lets the test prove below that the
    // confirmation outlives the card that raised it.
    QPointer<QQuickItem> pressed = inReadingOrder(harness.findAll("tagCard")).first();
    harness.longPress(pressed);
    QTRY_VERIFY(harness.snackBars()->isShowing());

    // Meanwhile the list is loaded again and comes back in another order: the pressed card
    // is gone and another tag stands in its place.
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t2", "home"}, {"t1", "work"}})));
    harness.click(harness.find("refresh"));
    QTRY_COMPARE(namesOf(inReadingOrder(harness.findAll("tagCard"))), QStringList({"home", "work"}));
    QTRY_VERIFY(pressed.isNull());
    QCOMPARE(harness.snackBars()->message(), QStringLiteral("Do you want to delete Tag work?"));

    // Removes the event of the refresh click from the harness's own list, so that only the
    // deletion is compared.
    harness.tagEvents().clear();
    harness.click(harness.snackBarAction());
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventDeleteTag"}));
    // The request must name t1 although t2 now stands first: the confirmation is tied to the tag
    // it asked about, not to a position in the grid.
    QTRY_COMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 1);
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t2").size(), 0);
}

int main(int argc, char *argv[])
{
    // Has to be set before the application object is constructed, because that is when Qt picks
    // its platform plugin; later it would have no effect and the tests would need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    TagListPageTest test;
    // Passing the arguments on allows single tests to be chosen on the command line. The result is
    // nonzero when a test fails, which makes the process fail too.
    return QTest::qExec(&test, argc, argv);
}

#include "TagListPageTest.moc"
