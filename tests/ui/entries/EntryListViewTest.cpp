// What the entry list page shows around its cards, in the real program window: the contextual
// bar in a place of its own (hiding no card, no field and no focusable button), Esc in that
// bar, the view (search, tags, Duplicates, picks) kept across a resize over the narrow/wide
// switch, the Duplicates view grouped by URL, what an empty page says, and the scroll position
// kept through a reload and clear of the floating button.
#include "EntryScreenFixture.h"
#include "domain/Entry.h"

#include <QtTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

const QPair<QString, QString> kWork{"t1", "work"};

QList<ServerEntry> numbered(int count)
{
    return numberedEntries(count, kWork);
}

QQuickItem *grid(const EntryScreenFixture &screen)
{
    return screen.find(QStringLiteral("entryGrid"), screen.listPage());
}

QObject *picksOf(const EntryScreenFixture &screen)
{
    return screen.listPage()->property("picks").value<QObject *>();
}

QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString nameOf(QQuickItem *card)
{
    return card->property("entry").value<Entry>().name;
}

QQuickItem *cardNamed(const EntryScreenFixture &screen, const QString &name)
{
    for (QQuickItem *card : screen.shownCards()) {
        if (nameOf(card) == name)
            return card;
    }
    return nullptr;
}

// The first card whose top edge is inside the grid's viewport.
QString firstWholeCard(const EntryScreenFixture &screen)
{
    const QRectF view = sceneRect(grid(screen));
    for (QQuickItem *card : screen.shownCards()) {
        if (sceneRect(card).top() >= view.top())
            return nameOf(card);
    }
    return {};
}

QString focusedCardName(const EntryScreenFixture &screen)
{
    for (QQuickItem *item = screen.window()->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == QStringLiteral("EntryListCard"))
            return nameOf(item);
    }
    return {};
}

bool isInside(QQuickItem *item, QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

void ctrlClick(const EntryScreenFixture &screen, QQuickItem *item)
{
    QVERIFY(item);
    QTest::mouseClick(screen.window(), Qt::LeftButton, Qt::ControlModifier, sceneRect(item).center().toPoint());
}

void scrollToRow(const EntryScreenFixture &screen, int row)
{
    QMetaObject::invokeMethod(grid(screen), "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* Beginning */));
}

// The visible button with this text inside `ancestor`.
QQuickItem *buttonWithText(QQuickItem *ancestor, const QString &text)
{
    if (!ancestor)
        return nullptr;
    for (QQuickItem *child : ancestor->childItems()) {
        if (child->isVisible() && child->inherits("QQuickAbstractButton") && child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = buttonWithText(child, text))
            return found;
    }
    return nullptr;
}

QString searchText(const EntryScreenFixture &screen)
{
    return screen.find(QStringLiteral("search"), screen.listPage())->property("text").toString();
}

QString closedTagText(const EntryScreenFixture &screen)
{
    return screen.listPage()->property("selectedTags").value<QObject *>()->property("closedText").toString();
}

bool duplicatesOnly(const EntryScreenFixture &screen)
{
    return screen.find(QStringLiteral("duplicates"), screen.listPage())->property("checked").toBool();
}

} // namespace

class EntryListViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("DelegateModel::cancel"))); }

    // Picking a card of a scrolled grid brings the bar above the grid, not over its first row;
    // at the top it takes the action row's place without cutting the search field, and the
    // buttons it replaces leave the Tab order.
    void theContextualBarHasAPlaceOfItsOwn()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(200)), tagsJson({kWork}), {1024, 720}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        scrollToRow(screen, 20);
        QTRY_VERIFY(firstWholeCard(screen) != QStringLiteral("Entry 0"));
        const QString top = firstWholeCard(screen);

        ctrlClick(screen, cardNamed(screen, top));
        QTRY_COMPARE(picksOf(screen)->property("count").toInt(), 1);
        QQuickItem *bar = screen.find(QStringLiteral("selectionBar"), screen.listPage());
        QTRY_VERIFY(bar->isVisible());
        QTRY_VERIFY(sceneRect(grid(screen)).top() >= sceneRect(bar).bottom());
        QQuickItem *picked = cardNamed(screen, top);
        QVERIFY(picked);
        QVERIFY(sceneRect(picked).top() >= sceneRect(bar).bottom());

        QMetaObject::invokeMethod(grid(screen), "positionViewAtBeginning");
        QQuickItem *search = screen.find(QStringLiteral("search"), screen.listPage());
        QTRY_VERIFY(search->isVisible());
        QTRY_VERIFY(sceneRect(search).top() >= sceneRect(bar).bottom());

        // Tab from the bar runs through what can be seen: never the hidden action row.
        screen.click(screen.find(QStringLiteral("search"), screen.listPage()));
        QStringList reached;
        for (int step = 0; step < 14; ++step) {
            screen.pressKey(Qt::Key_Tab);
            for (QQuickItem *item = screen.window()->activeFocusItem(); item; item = item->parentItem()) {
                if (!item->objectName().isEmpty()) {
                    reached.append(item->objectName());
                    break;
                }
            }
        }
        for (const char *hidden : {"refresh", "add", "duplicates"})
            QVERIFY2(!reached.contains(QLatin1String(hidden)), qPrintable(reached.join(' ')));
        QVERIFY2(reached.contains(QStringLiteral("clearSelection")), qPrintable(reached.join(' ')));

        // Once the picks are dropped the action row is back.
        screen.click(screen.find(QStringLiteral("clearSelection"), screen.listPage()));
        QTRY_VERIFY(!bar->isVisible());
        QQuickItem *refresh = screen.find(QStringLiteral("refresh"), screen.listPage());
        QTRY_VERIFY(refresh && refresh->isVisible());
        // The keyboard went on through the cards and scrolled the view: back to its top.
        QMetaObject::invokeMethod(grid(screen), "positionViewAtBeginning");
        QTRY_VERIFY(sceneRect(grid(screen)).contains(sceneRect(refresh)));
    }

    // Esc drops the picks wherever the focus is in the bar, as it does on the grid.
    void escInTheBarDropsThePicks()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(6)), tagsJson({kWork})));
        QTRY_COMPARE(screen.shownCards().size(), 6);
        ctrlClick(screen, cardNamed(screen, QStringLiteral("Entry 1")));
        ctrlClick(screen, cardNamed(screen, QStringLiteral("Entry 2")));
        QTRY_COMPARE(picksOf(screen)->property("count").toInt(), 2);
        QQuickItem *bar = screen.find(QStringLiteral("selectionBar"), screen.listPage());
        for (int step = 0; step < 10 && !isInside(screen.window()->activeFocusItem(), bar); ++step)
            screen.pressKey(Qt::Key_Tab);
        QVERIFY(isInside(screen.window()->activeFocusItem(), bar));
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(picksOf(screen)->property("count").toInt(), 0);
        QTRY_VERIFY(!bar->isVisible());
    }

    // In a window 400 wide the count of picks is read whole on one line beside the actions.
    void theCountOfPicksKeepsOneLineWhenNarrow()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(6)), tagsJson({kWork}), {400, 720}));
        QTRY_VERIFY(cardNamed(screen, QStringLiteral("Entry 1")));
        ctrlClick(screen, cardNamed(screen, QStringLiteral("Entry 0")));
        ctrlClick(screen, cardNamed(screen, QStringLiteral("Entry 1")));
        QTRY_COMPARE(picksOf(screen)->property("count").toInt(), 2);
        QQuickItem *count = screen.find(QStringLiteral("selectionCount"), screen.listPage());
        QTRY_VERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("2 selected"));
        QCOMPARE(count->property("lineCount").toInt(), 1);
        QVERIFY(!count->property("truncated").toBool());
        QVERIFY(count->property("contentWidth").toReal() <= count->width());
    }

    // Crossing the narrow/wide switch makes the page anew in the other layout: the search, the
    // picked tags, the Duplicates view and the picks come along. Another destination of the
    // rail still starts the page afresh.
    void theViewSurvivesAResizeAcrossTheSwitch()
    {
        QList<ServerEntry> entries = numbered(12);
        entries[4].url = entries[3].url; // "Entry 3" and "Entry 4" share a link
        entries[6].url = entries[3].url;
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(entries), tagsJson({kWork}), {1024, 720}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());

        screen.click(screen.find(QStringLiteral("duplicates"), screen.listPage()));
        QTRY_COMPARE(screen.shownCardNames(), (QStringList{"Entry 3", "Entry 4", "Entry 6"}));
        screen.click(screen.find(QStringLiteral("tagSelectorField"), screen.listPage()));
        QTRY_VERIFY(screen.find(QStringLiteral("tagSelector"))->property("menuOpen").toBool());
        screen.click(screen.find(QStringLiteral("tagOption_t1")));
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(screen.shownCardNames(), (QStringList{"Entry 3", "Entry 6"}));
        screen.typeInto(screen.find(QStringLiteral("search"), screen.listPage()), QStringLiteral("entry 6"));
        QTRY_COMPARE(screen.shownCardNames(), QStringList{"Entry 6"});
        ctrlClick(screen, cardNamed(screen, QStringLiteral("Entry 6")));
        QTRY_COMPARE(picksOf(screen)->property("count").toInt(), 1);

        for (const QSize size : {QSize(400, 720), QSize(1024, 720)}) {
            QQuickItem *before = screen.listPage();
            screen.resize(size);
            QTRY_VERIFY(screen.listPage() && screen.listPage() != before);
            QTRY_COMPARE(screen.shownCardNames(), QStringList{"Entry 6"});
            QCOMPARE(searchText(screen), QStringLiteral("entry 6"));
            QCOMPARE(closedTagText(screen), QStringLiteral("work"));
            QVERIFY(duplicatesOnly(screen));
            QCOMPARE(picksOf(screen)->property("count").toInt(), 1);
            QVERIFY(cardNamed(screen, QStringLiteral("Entry 6"))->property("picked").toBool());
        }

        // Tags and back in the rail: a page made anew, with nothing of the view before.
        screen.click(buttonWithText(screen.find(QStringLiteral("rail")), QStringLiteral("Tags")));
        QTRY_VERIFY(!screen.listPage());
        screen.click(buttonWithText(screen.find(QStringLiteral("rail")), QStringLiteral("Entries")));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        QCOMPARE(screen.listPage()->property("filteredEntries").value<QObject *>()->property("count").toInt(), 12);
        QCOMPARE(searchText(screen), QString());
        QCOMPARE(closedTagText(screen), QStringLiteral("Tags"));
        QVERIFY(!duplicatesOnly(screen));
        QCOMPARE(picksOf(screen)->property("count").toInt(), 0);
    }

    // The duplicates view names each shared link once, above the entries that hold it, and a
    // link's entries never share a row with another's; the keyboard moves row by row as drawn.
    void duplicatesComeInGroupsUnderTheirLink()
    {
        const QList<ServerEntry> entries{
            {"a1", "A one", "https://a.example/", std::nullopt, {}},
            {"b1", "B one", "https://b.example/x", std::nullopt, {}},
            {"a2", "A two", "https://a.example/", std::nullopt, {}},
            {"lone", "Lone", "https://lone.example/", std::nullopt, {}},
            {"b2", "B two", "https://b.example/x", std::nullopt, {}},
            {"a3", "A three", "https://a.example/", std::nullopt, {}},
        };
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(entries), tagsJson({}), {1024, 900}));
        QTRY_COMPARE(screen.shownCards().size(), 6);
        QVERIFY(screen.findAll(QStringLiteral("groupHeading")).isEmpty()
                || !screen.find(QStringLiteral("groupHeading"))->isVisible());
        screen.click(screen.find(QStringLiteral("duplicates"), screen.listPage()));
        QTRY_COMPARE(screen.shownCardNames(), (QStringList{"A one", "A two", "A three", "B one", "B two"}));

        QStringList headings;
        QList<qreal> headingTops;
        const int rowCount = grid(screen)->property("count").toInt();
        for (int row = 0; row < rowCount; ++row) {
            QQuickItem *rowItem = nullptr;
            QMetaObject::invokeMethod(grid(screen), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem),
                                      Q_ARG(int, row));
            QQuickItem *heading = rowItem ? screen.find(QStringLiteral("groupHeading"), rowItem) : nullptr;
            if (heading && heading->isVisible()) {
                headings.append(heading->property("text").toString());
                headingTops.append(sceneRect(heading).top());
            }
        }
        QCOMPARE(headings.size(), 2);
        const qsizetype b = headings.indexOf(QStringLiteral("https://b.example/x"));
        QVERIFY2(headings.contains(QStringLiteral("https://a.example/")) && b >= 0, qPrintable(headings.join(' ')));
        // "A three" alone on its row; the heading of B between it and "B one".
        const QRectF aThree = sceneRect(cardNamed(screen, QStringLiteral("A three")));
        const QRectF bOne = sceneRect(cardNamed(screen, QStringLiteral("B one")));
        QVERIFY(bOne.top() > aThree.bottom());
        QVERIFY(headingTops[b] > aThree.bottom() && headingTops[b] < bOne.top());

        screen.click(screen.find(QStringLiteral("search"), screen.listPage()));
        for (int step = 0; step < 6 && focusedCardName(screen).isEmpty(); ++step)
            screen.pressKey(Qt::Key_Tab);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("A one"));
        const QList<QPair<Qt::Key, QString>> moves{
            {Qt::Key_Right, QStringLiteral("A two")}, {Qt::Key_Down, QStringLiteral("A three")},
            {Qt::Key_Down, QStringLiteral("B one")},  {Qt::Key_Right, QStringLiteral("B two")},
            {Qt::Key_Up, QStringLiteral("A three")},
        };
        for (const auto &[key, name] : moves) {
            screen.pressKey(key);
            QTRY_COMPARE(focusedCardName(screen), name);
        }
    }

    // A fresh account says what to do in place of the empty grid; a search that finds nothing
    // says so.
    void anEmptyPageSaysWhatToDo()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson({}), tagsJson({})));
        QQuickItem *note = screen.find(QStringLiteral("emptyNote"), screen.listPage());
        QTRY_VERIFY(note && note->isVisible());
        QCOMPARE(note->property("text").toString(), QStringLiteral("No entries yet."));
        QVERIFY(screen.find(QStringLiteral("emptyImport"), screen.listPage())->isVisible());
        // The Part's own controls are all still there above it.
        for (const char *control : {"refresh", "add", "search"})
            QVERIFY(screen.find(QLatin1String(control), screen.listPage())->isVisible());
        screen.click(screen.find(QStringLiteral("emptyAdd"), screen.listPage()));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));
    }

    void aSearchThatFindsNothingSaysSo()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(4)), tagsJson({kWork})));
        QTRY_COMPARE(screen.shownCards().size(), 4);
        screen.typeInto(screen.find(QStringLiteral("search"), screen.listPage()), QStringLiteral("zebra"));
        QTRY_COMPARE(screen.shownCards().size(), 0);
        QQuickItem *note = screen.find(QStringLiteral("emptyNote"), screen.listPage());
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(), QStringLiteral("No entries match the search."));
        QVERIFY(!screen.find(QStringLiteral("emptyActions"), screen.listPage())->isVisible());
    }

    // A reload (as after a job) keeps the rows in view where they were.
    void aReloadKeepsThePosition()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(200)), tagsJson({kWork}), {1024, 720}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        scrollToRow(screen, 30);
        QTRY_VERIFY(firstWholeCard(screen) != QStringLiteral("Entry 0"));
        const QString top = firstWholeCard(screen);
        const int loads = screen.requestCount("GET", "/api/entries");
        screen.pressKey(Qt::Key_F5);
        QTRY_COMPARE(screen.requestCount("GET", "/api/entries"), loads + 1);
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        QTRY_COMPARE(firstWholeCard(screen), top);
    }

    // Back from a form that saved, the reload that follows leaves a view at the top at the top,
    // with the action row and the filters whole.
    void aReloadAtTheTopKeepsTheHeaderInView()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(40)), tagsJson({kWork}), {400, 720}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        screen.server.on(
            "POST", "/api/entries",
            ScriptedAnswer::json(
                200, entriesJson({{"n1", "New one", "https://new.example/", std::nullopt, {}}}).mid(1).chopped(1)));
        // Clicked once it is in view, as a user would: while the first list settles the header
        // may still be moving into place.
        QQuickItem *add = screen.find(QStringLiteral("add"), screen.listPage());
        QTRY_VERIFY(add && sceneRect(grid(screen)).contains(sceneRect(add)));
        screen.click(add);
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));
        screen.typeInto(screen.find(QStringLiteral("name"), screen.topScreen()), QStringLiteral("New one"));
        screen.typeInto(screen.find(QStringLiteral("url"), screen.topScreen()), QStringLiteral("https://new.example/"));
        // Enter submits; the reload is held until its loading state has been drawn.
        screen.server.on("GET", "/api/entries",
                         ScriptedAnswer::held(ScriptedAnswer::json(200, entriesJson(numbered(41)))));
        screen.pressKey(Qt::Key_Return);
        QTRY_COMPARE(screen.requestCount("POST", "/api/entries"), 1);
        QTRY_COMPARE(screen.server.heldCount(), 1);
        QTRY_COMPARE(screen.listPage()->property("showsGrid").toBool(), false);
        QSignalSpy frames(screen.window(), &QQuickWindow::frameSwapped);
        QVERIFY(frames.wait());
        screen.server.releaseHeld();
        QTRY_COMPARE(screen.listPage()->property("showsGrid").toBool(), true);
        QTRY_COMPARE(screen.screenDepth(), 1);
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        QQuickItem *refresh = screen.find(QStringLiteral("refresh"), screen.listPage());
        QTRY_VERIFY(refresh && sceneRect(grid(screen)).contains(sceneRect(refresh)));
        QTest::qWait(100); // the view must not move away afterwards either
        QVERIFY(sceneRect(grid(screen)).contains(sceneRect(refresh)));
    }

    // Keyboard moves bring the current card into view with its focus ring whole, and End
    // scrolls the last row clear of the floating add button.
    void theCurrentCardIsShownWhole()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(200)), tagsJson({kWork}), {1024, 720}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        screen.click(screen.find(QStringLiteral("search"), screen.listPage()));
        for (int step = 0; step < 6 && focusedCardName(screen).isEmpty(); ++step)
            screen.pressKey(Qt::Key_Tab);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 0"));
        QQuickItem *fab = screen.find(QStringLiteral("fab"), screen.listPage());

        const auto check = [&](const QString &name) {
            QTRY_COMPARE(focusedCardName(screen), name);
            QQuickItem *card = cardNamed(screen, name);
            QVERIFY(card);
            const QRectF ring = sceneRect(card).adjusted(-3, -3, 3, 3);
            const QRectF view = sceneRect(grid(screen));
            QTRY_VERIFY2(view.contains(sceneRect(card).adjusted(-3, -3, 3, 3)),
                         qPrintable(QStringLiteral("ring %1,%2 %3x%4 outside the grid")
                                        .arg(ring.x())
                                        .arg(ring.y())
                                        .arg(ring.width())
                                        .arg(ring.height())));
            QVERIFY(!sceneRect(cardNamed(screen, name)).intersects(sceneRect(fab)));
        };
        const QList<QPair<QList<Qt::Key>, QString>> moves{
            {{Qt::Key_End}, QStringLiteral("Entry 199")},
            {{Qt::Key_Left}, QStringLiteral("Entry 198")},
            {{Qt::Key_Home}, QStringLiteral("Entry 0")},
            {QList<Qt::Key>(8, Qt::Key_Down), QStringLiteral("Entry 16")},
            {QList<Qt::Key>(3, Qt::Key_Up), QStringLiteral("Entry 10")},
        };
        for (const auto &[keys, name] : moves) {
            for (Qt::Key key : keys)
                screen.pressKey(key);
            check(name);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(name));
        }
    }
};

QTEST_MAIN(EntryListViewTest)
#include "EntryListViewTest.moc"
