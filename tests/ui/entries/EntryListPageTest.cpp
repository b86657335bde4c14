/*
 * Checks the entry list page in the program window against a scripted server: card order, columns,
 * search, tag filter, loading and error states, the ways into the creation form, and how many
 * cards the grid makes. Each test starts its own fixture with JSON for entries and tags, then acts
 * through clicks, keys, window resizes, bloc events or model properties, and reads the outcome
 * from the items on the page. Cards follow the model only after events have run, so most results
 * are polled with the QTRY macros; a plain QCOMPARE straight after an action asserts that the
 * effect is immediate or that nothing has happened yet.
 */
#include "EntryScreenFixture.h"

#include "bloc/entries/EntriesBloc.h"
#include "bloc/tags/TagBloc.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Pairs of tag id and tag name. The filter goes by the id, so a renamed tag still finds its
// entries.
const QPair<QString, QString> kWork{"t1", "work"};
const QPair<QString, QString> kHome{"t2", "home"};
const QPair<QString, QString> kRead{"t3", "read"};

// The expected lists below rest on these details: "tips" is in the name of e1, in the description
// of e2 and only in the URL of e3; e1 and e4 have no blank in name or description; e5 has a tag
// named "work" under the id t9, which is not kWork. Changing a text or a tag here shifts the
// results of several tests.
QByteArray sampleEntries()
{
    return entriesJson({
        {"e1", "Gardentips", "https://example.org/1", std::nullopt, {kWork}},
        {"e2", "Recipes", "https://example.org/2", QStringLiteral("Soup and TiPs for bread"), {kWork, kHome}},
        {"e3", "URL only", "https://tips.example/tips", QStringLiteral("nothing here"), {kHome}},
        {"e4", "Blankless", "https://example.org/4", QStringLiteral("nospaces"), {kRead, kHome, kWork}},
        {"e5", "Other work", "https://example.org/5", std::nullopt, {{"t9", "work"}}},
    });
}

// The tag t9 of entry e5 is left out, so the selector offers one "work" only, that with id t1.
QByteArray sampleTags()
{
    return tagsJson({kWork, kHome, kRead});
}

// The model behind the grid, handed out as a plain QObject so that the tests reach it by property
// name and by string-based signals, without its header.
QObject *filteredModel(const EntryScreenFixture &screen)
{
    return screen.listPage()->property("filteredEntries").value<QObject *>();
}

// Returns once the menu reports itself open, so a caller can click an option next. The QTRY macro
// leaves by a plain return, so this helper has to stay void, and a failure ends the helper but not
// the test that called it.
void openTagMenu(const EntryScreenFixture &screen)
{
    screen.click(screen.find("tagSelectorField", screen.listPage()));
    QTRY_VERIFY(screen.find("tagSelector")->property("menuOpen").toBool());
}

// Taken from the page's selection object rather than from the drawn field. With nothing picked it
// reads "Tags".
QString closedTagText(const EntryScreenFixture &screen)
{
    QObject *selection = screen.listPage()->property("selectedTags").value<QObject *>();
    return selection->property("closedText").toString();
}

} // namespace

// QtTest runs init() before each test function and each data row. The warning pattern set there
// holds for one function only, which is why it is not registered once for the whole class. No
// fixture is shared, so the tests do not depend on their order.
class EntryListPageTest : public QObject {
    Q_OBJECT

private slots:
    // The grid must never ask its delegate model to cancel a row that is already gone.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("DelegateModel::cancel"))); }

    void gridShowsAllEntriesInServerOrder()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        QTRY_COMPARE(screen.shownCardNames(),
                     QStringList({"Gardentips", "Recipes", "URL only", "Blankless", "Other work"}));
        QCOMPARE(closedTagText(screen), QStringLiteral("Tags"));
    }

    // The widths come in pairs on either side of a change in the column count. The page keeps 10
    // free at each side and 20 between columns: 541 gives (541 - 20 - 20) / 2 = 250.5, and 1061
    // gives (1061 - 20 - 40) / 3, about 333.67.
    void columnsFollowPageWidth_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cellWidth");
        QTest::newRow("540") << 540 << 1 << 520.0;
        QTest::newRow("541") << 541 << 2 << 250.5;
        QTest::newRow("1060") << 1060 << 2 << 510.0;
        QTest::newRow("1061") << 1061 << 3 << (1041.0 - 40) / 3;
    }
    void columnsFollowPageWidth()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, columns);
        QFETCH(qreal, cellWidth);
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));

        // In a wide window the navigation rail stands beside the page; a narrow one is all page.
        const int besideWidePage = screen.window()->width() - qRound(screen.listPage()->width());
        // The data rows name page widths, but only the window can be resized. Up to 640 the two
        // are equal; above that the rail's width is added, so that 1060 is what remains for the
        // page.
        screen.resize({pageWidth > 640 ? pageWidth + besideWidePage : pageWidth, 900});
        // The page is fetched anew on each try and tested for null first, because a resize across
        // 640 replaces it.
        QTRY_VERIFY(screen.listPage() && screen.listPage()->width() == pageWidth);
        QCOMPARE(screen.listPage()->width(), qreal(pageWidth));

        QTRY_COMPARE(screen.shownCards().size(), 5);
        const QList<QQuickItem *> cards = screen.shownCards();
        const qreal firstRowY = cards.first()->mapToScene({0, 0}).y();
        const auto inFirstRow = std::count_if(cards.cbegin(), cards.cend(), [&](QQuickItem *card) {
            return card->mapToScene({0, 0}).y() == firstRowY;
        });
        QCOMPARE(int(inFirstRow), columns);
        for (QQuickItem *card : cards) {
            // QCOMPARE compares floating-point values with a small tolerance, so the third of 1001
            // needs no rounding.
            QCOMPARE(card->width(), cellWidth);
            QCOMPARE(card->height(), 90.0);
        }
        // Scene positions include the rail in a wide window, so the left margin is measured from
        // the page's own edge.
        const qreal pageLeft = screen.listPage()->mapToScene({0, 0}).x();
        QCOMPARE(cards.first()->mapToScene({0, 0}).x() - pageLeft, 10.0);
        // With a single column the second card lies below the first and the sideways distance
        // would be 0. With two or three, index `columns` is the first card of the second row,
        // which five cards always reach.
        if (columns > 1) {
            QCOMPARE(cards.at(1)->mapToScene({0, 0}).x() - cards.first()->mapToScene({0, 0}).x(), cellWidth + 20);
            const qreal secondRowY = cards.at(columns)->mapToScene({0, 0}).y();
            QCOMPARE(secondRowY - firstRowY, 90.0 + 20);
        }
    }

    void filterAreaFollowsWindowWidth()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        // Looked up afresh each time: crossing 640 replaces the whole home layout.
        const auto filterLayout = [&] {
            QQuickItem *page = screen.listPage();
            QQuickItem *search = page ? screen.find("search", page) : nullptr;
            QQuickItem *selector = page ? screen.find("tagSelector", page) : nullptr;
            // A missing item counts as "unequal" too, so the polling below goes on while the
            // layout is being replaced.
            if (!search || !selector || search->width() != selector->width())
                return QStringLiteral("unequal");
            const QPointF searchAt = search->mapToScene({0, 0});
            const QPointF selectorAt = selector->mapToScene({0, 0});
            // Stacked fields start at the same x and fill the page less 10 at each side, which is
            // 620 at a width of 640.
            if (selectorAt.y() > searchAt.y() && selectorAt.x() == searchAt.x()
                && search->width() == page->width() - 20)
                return QStringLiteral("stacked");
            if (selectorAt.y() == searchAt.y() && selectorAt.x() >= searchAt.x() + search->width() + 20)
                return QStringLiteral("side by side");
            return QStringLiteral("other");
        };
        screen.resize({640, 800});
        QTRY_COMPARE(filterLayout(), QStringLiteral("stacked"));
        screen.resize({641, 800});
        QTRY_COMPARE(filterLayout(), QStringLiteral("side by side"));
    }

    void searchWaitsForTypingToPause()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        // One modelReset stands for one run of the filter, so the count tells whether four typed
        // letters cost one run or several.
        QSignalSpy redraws(filteredModel(screen), SIGNAL(modelReset()));

        screen.typeInto(screen.find("search", screen.listPage()), QStringLiteral("TIPS"));
        // Nothing is filtered while the user types.
        QCOMPARE(redraws.count(), 0);
        // Case is ignored and the description is searched as well as the name: "TiPs" finds
        // Recipes. "URL only" has the word in its URL alone and stays out.
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Gardentips", "Recipes"}));
        QCOMPARE(redraws.count(), 1);
        // wait() returns true as soon as another reset arrives, so false means that 700 ms passed
        // without a second, late run.
        QVERIFY(!redraws.wait(700));
        QCOMPARE(redraws.count(), 1);

        // A single blank is a search text like any other.
        screen.pressKey(Qt::Key_A, Qt::ControlModifier);
        screen.typeText(QStringLiteral(" "));
        // The blank is not trimmed away: it matches the three entries with a blank in name or
        // description, and leaves out Gardentips and Blankless.
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes", "URL only", "Other work"}));

        // The grid emptying and filling again under the typing leaves the focus in the field.
        screen.typeText(QStringLiteral("zzz"));
        QTRY_COMPARE(screen.shownCards().size(), 0);
        screen.pressKey(Qt::Key_A, Qt::ControlModifier);
        screen.pressKey(Qt::Key_Delete);
        QTRY_COMPARE(screen.shownCards().size(), 5);
        // The field has not been clicked since the first search, so the grid narrows to Recipes
        // only if the keys still arrive there.
        screen.typeText(QStringLiteral("recipes"));
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes"}));
    }

    void tagsFilterAtOnceWithTheTextTypedSoFar()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        QObject *model = filteredModel(screen);

        screen.typeInto(screen.find("search", screen.listPage()), QStringLiteral("s"));
        openTagMenu(screen);
        QQuickItem *homeRow = screen.find("tagOption_t2", screen.find("tagSelector", screen.listPage()));
        QVERIFY(homeRow);
        QCOMPARE(homeRow->height(), 48.0);
        // Home belongs to Recipes, URL only and Blankless, and URL only has no "s" in name or
        // description, so 2 remain. A pick that ignored the text still waiting for its delay would
        // leave 3. The model's count is checked without polling; the cards may follow a little
        // later.
        screen.click(homeRow);
        // Drawn at once, with "s" although the search delay has not run out yet.
        QCOMPARE(model->property("count").toInt(), 2);
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes", "Blankless"}));
        QVERIFY(homeRow->property("checked").toBool());

        // The menu stays open for more picks; all picked tags must be carried, matched by id.
        QVERIFY(screen.find("tagSelector")->property("menuOpen").toBool());
        // An entry needs all the picked tags. Gardentips has an "s" and the work tag but not home,
        // so it would appear here if one tag were enough.
        screen.click(screen.find("tagOption_t1", screen.find("tagSelector", screen.listPage())));
        QCOMPARE(closedTagText(screen), QStringLiteral("home , work"));
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes", "Blankless"}));

        // A second click on the same row takes the pick back, and Gardentips returns.
        screen.click(homeRow);
        QCOMPARE(closedTagText(screen), QStringLiteral("work"));
        QVERIFY(!homeRow->property("checked").toBool());
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Gardentips", "Recipes", "Blankless"}));

        screen.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!screen.find("tagSelector")->property("menuOpen").toBool());
        // Esc was used up by the menu; the list page is still the only screen.
        QCOMPARE(screen.screenDepth(), 1);
    }

    void picksFollowReloadedTags()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        openTagMenu(screen);
        screen.click(screen.find("tagOption_t2", screen.find("tagSelector", screen.listPage())));
        screen.click(screen.find("tagOption_t1", screen.find("tagSelector", screen.listPage())));
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes", "Blankless"}));

        // While the tags load the selector is absent and the picks go on filtering.
        screen.server.onNext("GET", "/api/tags",
                             ScriptedAnswer::held(ScriptedAnswer::json(200, tagsJson({{"t2", "house"}, kRead}))));
        // The held answer has to be queued before this refresh is sent. Otherwise the request
        // would get the standing answer and the loading state could pass before it is checked.
        screen.registry().get<TagBloc>()->add(TagEventRefresh{});
        QTRY_VERIFY(!screen.find("tagSelector", screen.listPage())->isVisible());
        QCOMPARE(screen.shownCardNames(), QStringList({"Recipes", "Blankless"}));

        // "work" is gone and "home" was renamed: the deleted pick is dropped.
        QTRY_COMPARE(screen.server.heldCount(), 1);
        // Released only after the server reports the request as held, since the selector can
        // vanish before the request has arrived there.
        screen.server.releaseHeld();
        QTRY_VERIFY(screen.find("tagSelector", screen.listPage())->isVisible());
        QCOMPARE(closedTagText(screen), QStringLiteral("house"));
        // The entries were not reloaded and still call the tag "home", yet the pick now named
        // "house" finds them by the id t2. With the work pick gone, URL only comes in as well.
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes", "URL only", "Blankless"}));
        openTagMenu(screen);
        QVERIFY(
            screen.find("tagOption_t2", screen.find("tagSelector", screen.listPage()))->property("checked").toBool());
    }

    void stateViewShowsLoadingAndErrors()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        QQuickItem *stateView = screen.find("stateView", screen.listPage());
        QQuickItem *stateText = screen.find("stateText", screen.listPage());
        // Taken after the start, so the later counts do not depend on how many loads the start
        // itself needed.
        const int loads = screen.requestCount("GET", "/api/entries");

        // Holding the answer keeps the page loading long enough to check the spinner, and the
        // release then turns that same request into the error. It serves one request only; the
        // next load gets the normal entries again.
        screen.server.onNext("GET", "/api/entries",
                             ScriptedAnswer::held(ScriptedAnswer::json(500, "the database is down")));
        screen.click(screen.find("refresh", screen.listPage()));
        QTRY_VERIFY(stateView->isVisible());
        QVERIFY(!stateText->isVisible()); // a spinner, no text
        QCOMPARE(screen.shownCards().size(), 0);

        QTRY_COMPARE(screen.server.heldCount(), 1);
        screen.server.releaseHeld();
        QTRY_VERIFY(stateText->isVisible());
        QVERIFY(stateText->property("text").toString().contains("the database is down"));
        QCOMPARE(screen.shownCards().size(), 0);
        // A failed load is not repeated by itself: there was one request for the one click.
        QCOMPARE(screen.requestCount("GET", "/api/entries"), loads + 1);

        // F5 and Ctrl+R load again.
        screen.pressKey(Qt::Key_F5);
        QTRY_COMPARE(screen.shownCards().size(), 5);
        QVERIFY(!stateView->isVisible());
        screen.pressKey(Qt::Key_R, Qt::ControlModifier);
        // Three loads since the baseline: the refresh button, F5 and Ctrl+R.
        QTRY_COMPARE(screen.requestCount("GET", "/api/entries"), loads + 3);
    }

    // An empty list is not an error: there is no card and no message, and the buttons and filters
    // stay on the page.
    void emptyListShowsNoCards()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start("[]", sampleTags()));
        QVERIFY(screen.find("actionRow", screen.listPage())->isVisible());
        QVERIFY(screen.find("filterArea", screen.listPage())->isVisible());
        QCOMPARE(screen.shownCards().size(), 0);
        QVERIFY(!screen.find("stateText", screen.listPage())->isVisible());
    }

    void creationFormOpensFromEveryWay()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        const QStringList ways = {"add", "fab", "Ctrl+N"};
        for (const QString &way : ways) {
            // "add" and "fab" are object names of buttons to click; "Ctrl+N" only labels the
            // shortcut.
            if (way == "Ctrl+N")
                screen.pressKey(Qt::Key_N, Qt::ControlModifier);
            else
                screen.click(screen.find(way, screen.listPage()));
            QTRY_VERIFY2(screen.topScreen()->objectName() == "EntryCreatePage", qPrintable(way));
            QCOMPARE(screen.screenDepth(), 2);
            // The form has to be closed before the next round, because the next button is on the
            // list page beneath it.
            screen.pressKey(Qt::Key_Escape);
            QTRY_COMPARE(screen.screenDepth(), 1);
        }

        screen.pressKey(Qt::Key_F, Qt::ControlModifier);
        // Valid only until the resize below, since crossing 640 builds the layout anew.
        QQuickItem *search = screen.find("search", screen.listPage());
        QTRY_VERIFY(search->hasActiveFocus());

        // In the narrow layout the tag page lives beside this one: the shortcut is this page's
        // while its tab is shown.
        screen.resize({400, 700});
        screen.pressKey(Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));
    }

    // Cards of rows that the filter took away are kept for reuse: they must be gone for the
    // keyboard and for assistive technology too, not only from the drawing.
    void filteredOutCardsAreHiddenFromFocusAndAccessibility()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), sampleTags()));
        QTRY_COMPARE(screen.shownCards().size(), 5);
        QQuickItem *search = screen.find("search", screen.listPage());
        screen.typeInto(search, QStringLiteral("TIPS"));
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Gardentips", "Recipes"}));

        QQuickItem *grid = screen.find("entryGrid", screen.listPage());
        const QList<QQuickItem *> shown = screen.shownCards();
        // Walks all child items below the grid, visible or not, and collects the cards that were
        // not among the shown ones when the filter had settled.
        const auto keptCards = [&] {
            QList<QQuickItem *> kept;
            QList<QQuickItem *> below = grid->childItems();
            while (!below.isEmpty()) {
                QQuickItem *item = below.takeFirst();
                below += item->childItems();
                if (item->objectName() == QStringLiteral("EntryListCard") && !shown.contains(item))
                    kept.append(item);
            }
            return kept;
        };
        // Once the view has laid out the shorter list.
        const auto allHidden = [&] {
            const QList<QQuickItem *> kept = keptCards();
            // none_of is also true for an empty list, hence the separate check below that some
            // kept cards exist.
            return std::none_of(kept.cbegin(), kept.cend(), [](QQuickItem *card) { return card->isVisible(); });
        };
        QTRY_VERIFY(allHidden());
        const QList<QQuickItem *> kept = keptCards();
        QVERIFY2(!kept.isEmpty(), "the grid keeps no cards for reuse: the checks below prove nothing");
        for (QQuickItem *card : kept) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card);
            QVERIFY(accessible);
            QVERIFY(accessible->state().invisible);
        }

        // Tab from the search field meets one shown card (the grid is one tab stop, at its
        // current card: the first before the grid was entered) and none of the kept ones.
        QList<QQuickItem *> reached;
        // Follows the focus chain without moving the focus. The walk ends at a null item, back at
        // the search field, or at an item already met, which covers a loop that bypasses the
        // field; 40 steps are the upper limit.
        QQuickItem *current = search;
        for (int step = 0; step < 40; ++step) {
            current = current->nextItemInFocusChain(true);
            if (!current || current == search || reached.contains(current))
                break;
            reached.append(current);
        }
        for (QQuickItem *card : std::as_const(kept)) {
            // The items inside a kept card count too, since a button in it could take the focus
            // even when the card does not.
            for (QQuickItem *item : std::as_const(reached))
                QVERIFY2(item != card && !card->isAncestorOf(item), "Tab reaches a card that is not shown");
        }
        const auto cardsReached = std::count_if(reached.cbegin(), reached.cend(), [](QQuickItem *item) {
            return item->objectName() == QStringLiteral("EntryListCard");
        });
        QCOMPARE(int(cardsReached), 1);
        QVERIFY(reached.contains(shown.first()));
    }

    // Rows that the view was still making in the background when the list shrank, emptied or
    // went away for a reload (the warning fails the test, see init()).
    void rowsBeingMadeWhenTheListShrinks()
    {
        QList<ServerEntry> many;
        for (int i = 0; i < 3000; ++i)
            many.append({QStringLiteral("id%1").arg(i),
                         QStringLiteral("Entry %1").arg(i),
                         QStringLiteral("https://example.org"),
                         std::nullopt,
                         {}});
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(many), sampleTags()));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        QQuickItem *grid = screen.find("entryGrid", screen.listPage());
        QObject *filtered = filteredModel(screen);
        // Whether rows are still being made when the list changes is a matter of timing, so the
        // sequence runs four times.
        for (int round = 0; round < 4; ++round) {
            QMetaObject::invokeMethod(grid, "positionViewAtEnd");
            // Set on the model directly after the jump to the end, with no events run in between,
            // so the list empties while the rows there may still be in the making. No entry
            // contains "zzz".
            filtered->setProperty("searchText", QStringLiteral("zzz"));
            QTRY_COMPARE(screen.shownCards().size(), 0);
            filtered->setProperty("searchText", QString());
            QTRY_VERIFY(!screen.shownCards().isEmpty());
            QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
            const auto bloc = screen.registry().get<EntriesBloc>();
            bloc->add(EntriesEventRefresh{});
            // Loading has to be seen first: until the bloc handles the refresh it still holds the
            // old data state, and waiting for data alone would pass at once.
            QTRY_VERIFY(std::holds_alternative<EntriesStateLoading>(bloc->state()));
            QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(bloc->state()), 20000);
            QTRY_VERIFY(!screen.shownCards().isEmpty());
        }
    }

    void onlyVisibleRowsAreMade()
    {
        QList<ServerEntry> many;
        for (int i = 0; i < 3000; ++i)
            many.append({QStringLiteral("id%1").arg(i),
                         QStringLiteral("Entry %1").arg(i),
                         QStringLiteral("https://example.org"),
                         std::nullopt,
                         {}});
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(many), sampleTags()));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        // The limit is far below the 3000 entries, so it fails if the grid makes a card for each
        // of them.
        QVERIFY(screen.findAll("EntryListCard", screen.listPage()).size() < 100);

        // The page scrolls as one column, header included, down to the last entry.
        QQuickItem *grid = screen.find("entryGrid", screen.listPage());
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QTRY_VERIFY(screen.shownCardNames().contains("Entry 2999"));
        // Checked again after the jump, because the rows passed over must not have been made or
        // piled up on the way.
        QVERIFY(screen.findAll("EntryListCard", screen.listPage()).size() < 100);
    }
};

// Supplies main(), which runs the private slots. The moc file has to be included here because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(EntryListPageTest)
#include "EntryListPageTest.moc"
