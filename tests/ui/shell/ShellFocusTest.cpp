// The keyboard in the home layouts at both widths, driven by key presses in an offscreen
// window: every control in the order of Tab, and none of a page out of view; the drawer
// holding the focus; the focus kept on something shown whatever goes away under it; Esc
// dropping the picks; and what screen readers are told of the drawer, the tabs and the tag
// selector's rows. A local HTTP server stands in for the collection server.

#include "AppHarness.h"
#include "ItemTree.h"
#include "QuickItemSearch.h"
#include "TestHttpServer.h"
#include "repository/MemorySessionStore.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QQmlExtensionPlugin>
#include <QTest>

#include "UiSetup.h"

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int narrow = 400;
constexpr int wide = 1024;

// "Entry 0" .. "Entry <count-1>", each with the tag "t0".
QByteArray entries(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        array.append(QJsonObject{{"id", QStringLiteral("e%1").arg(i)},
                                 {"name", QStringLiteral("Entry %1").arg(i)},
                                 {"url", QStringLiteral("https://example.org/%1").arg(i)},
                                 {"notes", QJsonValue::Null},
                                 {"tags", QJsonArray{QJsonObject{{"id", "t0"}, {"name", "Tag 0"}}}}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// "Tag 0" .. "Tag <count-1>".
QByteArray tags(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i)}, {"name", QStringLiteral("Tag %1").arg(i)}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QAccessibleInterface *faceOf(QQuickItem *item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// A stop as a screen reader names it: its role and name ("Button refresh").
QString stopName(QQuickItem *item)
{
    QAccessibleInterface *face = faceOf(item);
    if (!face)
        return QStringLiteral("(nothing: %1)")
            .arg(item ? QString::fromLatin1(item->metaObject()->className()) : QStringLiteral("null"));
    const char *role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(face->role());
    return QStringLiteral("%1 %2").arg(QLatin1String(role), face->text(QAccessible::Name));
}

// Whether the item is a control that a user can see and use.
bool usable(QQuickItem *item)
{
    return item && isShown(item) && item->isEnabled() && item->activeFocusOnTab();
}

QQuickItem *menuButton(AppHarness &app)
{
    return app.findByText(QStringLiteral("Open navigation menu"));
}

QQuickItem *drawerItem(AppHarness &app, const QString &text)
{
    return app.findVisible([&text](QQuickItem *item) {
        return item->inherits("QQuickItemDelegate") && item->property("text").toString() == text;
    });
}

// Presses Tab (or Shift+Tab) until the focus is on `item`; false if it never comes there.
bool tabTo(AppHarness &app, QQuickItem *item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int step = 0; step < 40 && app.activeFocusItem() != item; ++step)
        QTest::keyClick(app.window(), Qt::Key_Tab, modifiers);
    return app.activeFocusItem() == item;
}

// The stops of Tab from the menu button round to it again, each as a screen reader names it;
// a stop that is not shown or not enabled is marked so.
QStringList tabRound(AppHarness &app, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QStringList stops;
    QQuickItem *start = menuButton(app);
    if (!tabTo(app, start))
        return {QStringLiteral("(the menu button is no stop)")};
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(app.window(), Qt::Key_Tab, modifiers);
        QQuickItem *now = app.activeFocusItem();
        if (now == start)
            return stops;
        stops << stopName(now) + (usable(now) ? QString() : QStringLiteral(" (hidden)"));
    }
    return stops;
}

// Shows the page of this title by a click on its tab or destination, and waits until it
// alone is shown.
void showPage(AppHarness &app, const QString &title)
{
    app.click(app.findVisible([&title](QQuickItem *item) {
        QQuickItem *bar = item->parentItem();
        while (bar && bar->objectName() != QStringLiteral("tabs") && bar->objectName() != QStringLiteral("rail"))
            bar = bar->parentItem();
        return bar && item->inherits("QQuickAbstractButton") && item->property("text").toString() == title;
    }));
    const QString page
        = title == QStringLiteral("Tags") ? QStringLiteral("TagListPage") : QStringLiteral("EntryListPage");
    const QString other
        = title == QStringLiteral("Tags") ? QStringLiteral("EntryListPage") : QStringLiteral("TagListPage");
    QTRY_VERIFY(app.find(page) && !app.find(other));
}

QObject *picksOf(AppHarness &app)
{
    return app.find(QStringLiteral("EntryListPage"))->property("picks").value<QObject *>();
}

} // namespace

class ShellFocusTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabReachesEveryControlInOrder_data();
    void tabReachesEveryControlInOrder();
    void drawerHoldsTheKeyboard_data();
    void drawerHoldsTheKeyboard();
    void focusIsNeverLeftOnNothing_data();
    void focusIsNeverLeftOnNothing();
    void escapeDropsThePicksWhereverTheFocusIs_data();
    void escapeDropsThePicksWhereverTheFocusIs();
    void screenReadersHearTheShellRight();
    void theRingShowsWhereTheKeyboardLeftTheFocus_data();
    void theRingShowsWhereTheKeyboardLeftTheFocus();
    void aCardShowsItsRingOnlyWhileTheGridHasTheKeyboard();
    void theSelectionBarComesInTabOrderWhereItIsDrawn();
    void aMenuOpenedByKeyboardStartsAtItsFirstItem_data();
    void aMenuOpenedByKeyboardStartsAtItsFirstItem();

private:
    // Signed in at this width, with both lists shown.
    std::unique_ptr<AppHarness> signedIn(int width);

    std::unique_ptr<TestHttpServer> m_server;
};

void ShellFocusTest::init()
{
    m_server = std::make_unique<TestHttpServer>();
    m_server->on("GET", "/api/entries", ScriptedAnswer::json(200, entries(3)));
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tags(12)));
}

void ShellFocusTest::cleanup()
{
    m_server.reset();
}

std::unique_ptr<AppHarness> ShellFocusTest::signedIn(int width)
{
    auto app = std::make_unique<AppHarness>(signedInStore(m_server->baseUrl()), width);
    app->waitForLists();
    [&] { QTRY_VERIFY(app->find(QStringLiteral("EntryListCard"))); }();
    return app;
}

void ShellFocusTest::tabReachesEveryControlInOrder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("visitTags");
    QTest::addColumn<QStringList>("stops");
    // After the menu button, as a screen reader names them (Qt Quick's buttons keep their own
    // roles); the grid is one stop, its current card, whose link button follows.
    const QStringList actions{"Button refresh", "Button add", "CheckBox Duplicates"};
    const QStringList rest{"EditableText Search", "Button Tags", "Button Entry 0", "Button Open in browser",
                           "Button add"};
    const QStringList atWide = QStringList{"Button Logout", "Button Entries", "Button Tags"} + actions
        + QStringList{"CheckBox Link health"} + rest;
    const QStringList atNarrow = QStringList{"Button Logout", "PageTab Entries", "PageTab Tags"} + actions + rest;
    QTest::newRow("wide") << wide << false << atWide;
    QTest::newRow("wide, back from Tags") << wide << true << atWide;
    QTest::newRow("narrow") << narrow << false << atNarrow;
    QTest::newRow("narrow, back from Tags") << narrow << true << atNarrow;
}

// Every control of the app bar and the entry page, in the order they are read, and no control
// of the page out of view, before and after a visit to the other page.
void ShellFocusTest::tabReachesEveryControlInOrder()
{
    QFETCH(int, width);
    QFETCH(bool, visitTags);
    QFETCH(QStringList, stops);
    auto app = signedIn(width);
    if (visitTags) {
        showPage(*app, QStringLiteral("Tags"));
        showPage(*app, QStringLiteral("Entries"));
    }
    QCOMPARE(tabRound(*app), stops);
    QStringList backwards = stops;
    std::reverse(backwards.begin(), backwards.end());
    QCOMPARE(tabRound(*app, Qt::ShiftModifier), backwards);
}

void ShellFocusTest::drawerHoldsTheKeyboard_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << narrow;
    QTest::newRow("wide") << wide;
}

// Opened from the keyboard, the drawer takes the focus on its first item; Up and Down move
// through its items, Tab and Shift+Tab go round them without leaving it; Esc closes it and
// gives the focus back to the menu button; opened again, it starts at its first item.
void ShellFocusTest::drawerHoldsTheKeyboard()
{
    QFETCH(int, width);
    auto app = signedIn(width);
    QQuickItem *menu = menuButton(*app);
    QVERIFY(tabTo(*app, menu));
    app->pressKey(Qt::Key_Space);
    QQuickItem *drawer = nullptr;
    QTRY_VERIFY((drawer = app->find(QStringLiteral("MainDrawer"))));
    QTRY_COMPARE(stopName(app->activeFocusItem()), QStringLiteral("ListItem Profile"));

    app->pressKey(Qt::Key_Down);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("ListItem Logout"));
    app->pressKey(Qt::Key_Up);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("ListItem Profile"));

    const QStringList items{"ListItem Profile",       "ListItem Logout",      "ListItem Import…",
                            "ListItem Export…",       "ListItem Link health", "ListItem Check links…",
                            "ListItem Forget results"};
    QStringList round;
    for (int i = 0; i < items.size(); ++i) {
        app->pressKey(Qt::Key_Tab);
        round << stopName(app->activeFocusItem());
    }
    QCOMPARE(round, items.mid(1) + items.mid(0, 1));
    app->pressKey(Qt::Key_Up); // from the first item round to the last
    QCOMPARE(stopName(app->activeFocusItem()), items.last());
    QTest::keyClick(app->window(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(stopName(app->activeFocusItem()), items.at(items.size() - 2));

    app->pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app->find(QStringLiteral("MainDrawer")));
    QCOMPARE(app->activeFocusItem(), menu);
    QVERIFY(menu->property("visualFocus").toBool());
    // Space on the menu button opens the drawer again, at its first item.
    app->pressKey(Qt::Key_Space);
    QTRY_VERIFY(app->find(QStringLiteral("MainDrawer")));
    QTRY_COMPARE(stopName(app->activeFocusItem()), QStringLiteral("ListItem Profile"));
}

void ShellFocusTest::focusIsNeverLeftOnNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("change");
    for (const int width : {narrow, wide}) {
        const QString at = width == narrow ? QStringLiteral("narrow, ") : QStringLiteral("wide, ");
        QTest::newRow(qPrintable(at + "Esc on the drawer")) << width << "escDrawer";
        QTest::newRow(qPrintable(at + "Link health from the drawer")) << width << "drawerLinkHealth";
        QTest::newRow(qPrintable(at + "resize across 640")) << width << "resize";
        QTest::newRow(qPrintable(at + "sign-in")) << width << "signIn";
        QTest::newRow(qPrintable(at + "Tags and back")) << width << "tagsAndBack";
    }
}

// Whatever happens to the item that had the focus, the focus goes on to an item that is shown
// and enabled, and Space there opens no screen, turns on no view and starts nothing.
void ShellFocusTest::focusIsNeverLeftOnNothing()
{
    QFETCH(int, width);
    QFETCH(QString, change);
    std::unique_ptr<AppHarness> app;
    if (change == QStringLiteral("signIn")) {
        auto store = std::make_shared<MemorySessionStore>();
        store->setValue(SessionKey::Url, m_server->baseUrl());
        store->setValue(SessionKey::Username, QStringLiteral("ada"));
        m_server->on("POST", "/api/auth/login", ScriptedAnswer::json(200, R"({"token":"token-2"})"));
        app = std::make_unique<AppHarness>(store, width);
        QTRY_COMPARE(app->findByText(QStringLiteral("Username"))->property("text").toString(), QStringLiteral("ada"));
        app->typeInto(app->findByText(QStringLiteral("Password")), QStringLiteral("pw"));
        app->pressKey(Qt::Key_Return);
        QTRY_VERIFY(app->find(QStringLiteral("mainLayout")));
        app->waitForLists();
    } else {
        app = signedIn(width);
    }

    if (change == QStringLiteral("escDrawer") || change == QStringLiteral("drawerLinkHealth")) {
        QVERIFY(tabTo(*app, menuButton(*app)));
        app->pressKey(Qt::Key_Space);
        QTRY_COMPARE(stopName(app->activeFocusItem()), QStringLiteral("ListItem Profile"));
        if (change == QStringLiteral("escDrawer")) {
            for (int i = 0; i < 4; ++i)
                app->pressKey(Qt::Key_Down); // onto "Link health"
            QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("ListItem Link health"));
            app->pressKey(Qt::Key_Escape);
        } else {
            app->click(drawerItem(*app, QStringLiteral("Link health")));
        }
        QTRY_VERIFY(!app->find(QStringLiteral("MainDrawer")));
    } else if (change == QStringLiteral("resize")) {
        app->click(app->find(QStringLiteral("refresh")));
        app->waitForLists();
        app->window()->setWidth(width == narrow ? wide : narrow);
        QTRY_VERIFY(app->find(width == narrow ? QStringLiteral("HomePageTablet") : QStringLiteral("HomePageMobile")));
    } else if (change == QStringLiteral("tagsAndBack")) {
        showPage(*app, QStringLiteral("Tags"));
        QVERIFY(tabTo(*app, app->find(QStringLiteral("unusedButton"))));
        showPage(*app, QStringLiteral("Entries"));
    }
    app->waitForScreens();
    QTRY_VERIFY2(usable(app->activeFocusItem()), qPrintable(stopName(app->activeFocusItem())));
    // Closed, the drawer gives the focus back to the menu button; elsewhere the page has it.
    if (change == QStringLiteral("escDrawer") || change == QStringLiteral("drawerLinkHealth"))
        QCOMPARE(app->activeFocusItem(), menuButton(*app));
    else if (change != QStringLiteral("tagsAndBack"))
        QTRY_VERIFY2(isSameOrInside(app->activeFocusItem(), app->find(QStringLiteral("EntryListPage"))),
                     qPrintable(stopName(app->activeFocusItem())));
    const bool healthView = change == QStringLiteral("drawerLinkHealth");
    app->pressKey(Qt::Key_Space);
    QTest::qWait(0);
    QVERIFY2(usable(app->activeFocusItem()), qPrintable(stopName(app->activeFocusItem())));
    QVERIFY(app->find(QStringLiteral("EntryListPage")));
    QCOMPARE(app->find(QStringLiteral("EntryListPage"))->property("_healthView").toBool(), healthView);
    QVERIFY(!app->find(QStringLiteral("TagCreatePage")));
}

void ShellFocusTest::escapeDropsThePicksWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("focus");
    for (const int width : {narrow, wide}) {
        const QString at = width == narrow ? QStringLiteral("narrow, ") : QStringLiteral("wide, ");
        QTest::newRow(qPrintable(at + "menu button")) << width << "Open navigation menu";
        QTest::newRow(qPrintable(at + "search")) << width << "Search";
        QTest::newRow(qPrintable(at + "add")) << width << "add";
    }
}

void ShellFocusTest::escapeDropsThePicksWhereverTheFocusIs()
{
    QFETCH(int, width);
    QFETCH(QString, focus);
    auto app = signedIn(width);
    QObject *picks = picksOf(*app);
    QQuickItem *card = app->find(QStringLiteral("EntryListCard"));
    const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
    QTest::mouseClick(app->window(), Qt::LeftButton, Qt::ControlModifier, centre);
    QTRY_COMPARE(picks->property("count").toInt(), 1);
    QQuickItem *target = focus == QStringLiteral("add") ? app->find(QStringLiteral("fab")) : app->findByText(focus);
    QVERIFY(target);
    target->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(target->hasActiveFocus());
    app->pressKey(Qt::Key_Escape);
    QTRY_COMPARE(picks->property("count").toInt(), 0);
    QVERIFY(!app->find(QStringLiteral("MainDrawer")));
}

// The drawer's "Link health" is read as checked or not, as the action row's is; the tab bar
// of the narrow layout has a name; the tag selector's rows scrolled out of its list are not
// read as showing.
void ShellFocusTest::screenReadersHearTheShellRight()
{
    auto app = signedIn(narrow);
    QAccessibleInterface *tabBar = faceOf(app->find(QStringLiteral("tabs")));
    QVERIFY(tabBar);
    QCOMPARE(tabBar->role(), QAccessible::PageTabList);
    QCOMPARE(tabBar->text(QAccessible::Name), QStringLiteral("Pages"));

    app->openDrawer();
    QAccessibleInterface *health = faceOf(app->find(QStringLiteral("drawerLinkHealth")));
    QVERIFY(health->state().checkable);
    QVERIFY(!health->state().checked);
    app->click(app->find(QStringLiteral("drawerLinkHealth")));
    QTRY_VERIFY(!app->find(QStringLiteral("MainDrawer")));
    app->openDrawer();
    QVERIFY(faceOf(app->find(QStringLiteral("drawerLinkHealth")))->state().checked);
    app->pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app->find(QStringLiteral("MainDrawer")));

    // Twelve rows of 48 pixels in a list 6 rows high.
    app->click(app->find(QStringLiteral("tagSelectorField")));
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = app->find(QStringLiteral("tagSelectorList"))));
    QTRY_VERIFY(app->find(QStringLiteral("tagOption_t0")));
    const QRectF shownArea = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    int inView = 0;
    int outOfView = 0;
    for (QQuickItem *row : shownItems(
             list, [](QQuickItem *item) { return item->objectName().startsWith(QStringLiteral("tagOption_")); })) {
        const QRectF place = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        const bool shown = shownArea.intersects(place);
        QAccessibleInterface *face = faceOf(row);
        QVERIFY(face);
        QCOMPARE(face->state().offscreen, !shown);
        ++(shown ? inView : outOfView);
    }
    QVERIFY(inView >= 5);
    QVERIFY2(outOfView > 0, "no row out of view to check");
}

void ShellFocusTest::theRingShowsWhereTheKeyboardLeftTheFocus_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("ring");
    QTest::newRow("sign-in by Enter") << "signIn" << true;
    QTest::newRow("Check links… opened by Space") << "openCheck" << true;
    QTest::newRow("Check links… closed by Esc") << "closeCheck" << true;
    QTest::newRow("a click on refresh") << "click" << false;
}

// Wherever the program puts the focus, its control shows the focus ring while the user's last
// input was the keyboard, and not after the pointer was used.
void ShellFocusTest::theRingShowsWhereTheKeyboardLeftTheFocus()
{
    QFETCH(QString, way);
    QFETCH(bool, ring);
    std::unique_ptr<AppHarness> app;
    if (way == QStringLiteral("signIn")) {
        auto store = std::make_shared<MemorySessionStore>();
        store->setValue(SessionKey::Url, m_server->baseUrl());
        store->setValue(SessionKey::Username, QStringLiteral("ada"));
        m_server->on("POST", "/api/auth/login", ScriptedAnswer::json(200, R"({"token":"token-2"})"));
        app = std::make_unique<AppHarness>(store, wide);
        QTRY_COMPARE(app->findByText(QStringLiteral("Username"))->property("text").toString(), QStringLiteral("ada"));
        app->typeInto(app->findByText(QStringLiteral("Password")), QStringLiteral("pw"));
        app->pressKey(Qt::Key_Return);
        QTRY_VERIFY(app->find(QStringLiteral("mainLayout")));
        app->waitForLists();
        app->waitForScreens();
        QTRY_VERIFY2(usable(app->activeFocusItem()), qPrintable(stopName(app->activeFocusItem())));
    } else if (way == QStringLiteral("click")) {
        app = signedIn(wide);
        QVERIFY(tabTo(*app, menuButton(*app)));
        app->click(app->find(QStringLiteral("refresh")));
        QTRY_COMPARE(app->activeFocusItem(), app->find(QStringLiteral("refresh")));
    } else {
        app = signedIn(wide);
        app->click(app->find(QStringLiteral("linkHealth")));
        QTRY_VERIFY(app->find(QStringLiteral("checkLinks")));
        QVERIFY(tabTo(*app, app->find(QStringLiteral("checkLinks"))));
        app->pressKey(Qt::Key_Space);
        QTRY_VERIFY(app->find(QStringLiteral("checkScope")));
        QTRY_COMPARE(stopName(app->activeFocusItem()), QStringLiteral("Button Check"));
        if (way == QStringLiteral("closeCheck")) {
            app->pressKey(Qt::Key_Escape);
            QTRY_VERIFY(!app->find(QStringLiteral("checkScope")));
            QTRY_COMPARE(app->activeFocusItem(), app->find(QStringLiteral("checkLinks")));
        }
    }
    QCOMPARE(app->activeFocusItem()->property("visualFocus").toBool(), ring);
}

namespace {

QList<QQuickItem *> cardsOf(AppHarness &app)
{
    return shownItems(app.window()->contentItem(),
                      [](QQuickItem *item) { return item->objectName() == QStringLiteral("EntryListCard"); });
}

} // namespace

// A card draws the focus ring while the grid, not a field above it, has the keyboard: typing in
// Search, or Esc there, leaves no ring on the card that was current.
void ShellFocusTest::aCardShowsItsRingOnlyWhileTheGridHasTheKeyboard()
{
    auto app = signedIn(wide);
    for (int step = 0; step < 20 && stopName(app->activeFocusItem()) != QStringLiteral("Button Entry 0"); ++step)
        app->pressKey(Qt::Key_Tab);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("Button Entry 0"));
    app->pressKey(Qt::Key_Right);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("Button Entry 1"));
    const auto ringed = [&app] {
        QStringList names;
        for (QQuickItem *card : cardsOf(*app)) {
            if (card->property("current").toBool() || card->property("visualFocus").toBool())
                names << stopName(card);
        }
        return names;
    };
    QCOMPARE(ringed(), QStringList{"Button Entry 1"});
    app->typeInto(app->findByText(QStringLiteral("Search")), QStringLiteral("Entry"));
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("EditableText Search"));
    QCOMPARE(ringed(), QStringList{});
    app->pressKey(Qt::Key_Escape);
    QCOMPARE(ringed(), QStringList{});
}

// With cards picked, the contextual bar drawn above Search comes before it in the order of Tab.
void ShellFocusTest::theSelectionBarComesInTabOrderWhereItIsDrawn()
{
    auto app = signedIn(wide);
    const QList<QQuickItem *> cards = cardsOf(*app);
    QVERIFY(cards.size() >= 2);
    for (QQuickItem *card : cards.mid(0, 2)) {
        const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        QTest::mouseClick(app->window(), Qt::LeftButton, Qt::ControlModifier, centre);
    }
    QTRY_COMPARE(picksOf(*app)->property("count").toInt(), 2);
    app->click(app->findByText(QStringLiteral("Search")));
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("EditableText Search"));
    QTest::keyClick(app->window(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("Button More actions"));
    app->pressKey(Qt::Key_Tab);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("EditableText Search"));
    QVERIFY(tabTo(*app, app->find(QStringLiteral("clearSelection")), Qt::ShiftModifier));
    QTest::keyClick(app->window(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(stopName(app->activeFocusItem()), QStringLiteral("Button Tags"));
}

void ShellFocusTest::aMenuOpenedByKeyboardStartsAtItsFirstItem_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("narrow") << narrow << "MenuItem Export…"
                            << "MenuItem Check links";
    QTest::newRow("wide") << wide << "MenuItem Check links"
                          << "MenuItem Check links";
}

// "More actions" opened by Space starts at its first item that is shown and enabled, and Down
// goes on to the next one (the last one, "Use the new address", shows only in Link health).
void ShellFocusTest::aMenuOpenedByKeyboardStartsAtItsFirstItem()
{
    QFETCH(int, width);
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto app = signedIn(width);
    QQuickItem *card = cardsOf(*app).value(0);
    QVERIFY(card);
    const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
    QTest::mouseClick(app->window(), Qt::LeftButton, Qt::ControlModifier, centre);
    QTRY_COMPARE(picksOf(*app)->property("count").toInt(), 1);
    QQuickItem *more = nullptr;
    QTRY_VERIFY((more = app->find(QStringLiteral("bulkMore"))));
    QVERIFY(tabTo(*app, more));
    app->pressKey(Qt::Key_Space);
    QTRY_VERIFY(app->find(QStringLiteral("bulkCheckLinks")));
    QTRY_COMPARE(stopName(app->activeFocusItem()), first);
    QVERIFY(app->activeFocusItem()->property("visualFocus").toBool());
    app->pressKey(Qt::Key_Down);
    QCOMPARE(stopName(app->activeFocusItem()), second);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    ShellFocusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellFocusTest.moc"
