// Bulk actions as a user meets them, against a real lorvan-server: cards picked with the
// pointer and the keyboard, the contextual bar, the confirmation, the job bar and the report,
// and what the server holds afterwards, or what the export of the picked entries wrote.

#include "AppHarness.h"
#include "domain/Entry.h"
#include "FreshAccount.h"
#include "HoldingProxy.h"
#include "JobReportValue.h"
#include "QuickItemSearch.h"
#include "ScreenActions.h"
#include "ServerProcess.h"
#include "SnackBarQueue.h"
#include "TaskRunner.h"

#include "bloc/jobs/JobBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"
#include "transfer/BookmarkFileReader.h"

#include <QAccessible>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int waitMs = 60000;

struct Account {
    std::shared_ptr<MemorySessionStore> store;
    QList<Tag> tags; // "news", "work", "old"
};

// "Keep 0" .. "Keep 6" and "Drop 0" .. "Drop 4"; "Drop 0" carries "work", every entry "old".
Account filledAccount(const QString &serverUrl)
{
    Account account{freshAccount(serverUrl), {}};
    ApiRepository repository(account.store, std::make_shared<HttpClient>());
    for (const char *name : {"news", "work", "old"})
        account.tags << runToEnd(repository.createNewTag(NewTag{QString::fromLatin1(name)}));
    for (int i = 0; i < 7; ++i)
        runToEnd(repository.createNewEntry(NewEntry{QStringLiteral("Keep %1").arg(i),
                                                    QStringLiteral("https://keep.example/%1").arg(i),
                                                    QString(),
                                                    {account.tags[2]}}));
    for (int i = 0; i < 5; ++i) {
        QList<Tag> tags{account.tags[2]};
        if (i == 0)
            tags.prepend(account.tags[1]);
        runToEnd(repository.createNewEntry(NewEntry{
            QStringLiteral("Drop %1").arg(i), QStringLiteral("https://drop.example/%1").arg(i), QString(), tags}));
    }
    return account;
}

// Tag names of each held entry, by name.
std::map<QString, std::set<QString>> held(const Account &account)
{
    ApiRepository repository(account.store, std::make_shared<HttpClient>());
    std::map<QString, std::set<QString>> byName;
    for (const Entry &entry : runToEnd(repository.getEntries())) {
        auto &names = byName[entry.name];
        for (const Tag &tag : entry.tags)
            names.insert(tag.name);
    }
    return byName;
}

QString selectedText(AppHarness &app)
{
    return textOf(app, QStringLiteral("selectionCount"));
}

// On the tag page, picks the tags named with Ctrl+click and presses the Delete key, which
// asks about the picked tags in a dialog.
void pressDeleteOnTags(AppHarness &app, const QStringList &names)
{
    app.click(app.findByText(QStringLiteral("Tags")));
    for (const QString &name : names) {
        QTRY_VERIFY(card(app, "tagCard", "name", name));
        ctrlClick(app, card(app, "tagCard", "name", name));
    }
    QTRY_COMPARE(selectedText(app), QStringLiteral("%1 selected").arg(names.size()));
    app.pressKey(Qt::Key_Delete);
    QTRY_VERIFY(openDialog(app, QStringLiteral("confirmTagDeletion")));
}

bool within(QQuickItem *item, const QString &objectName)
{
    for (; item; item = item->parentItem()) {
        if (item->objectName() == objectName)
            return true;
    }
    return false;
}

// The name of the card that has the keyboard focus, or "" when no card has it.
QString focusedCardName(AppHarness &app)
{
    for (QQuickItem *item = app.activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == QStringLiteral("EntryListCard"))
            return item->property("entry").value<Entry>().name;
    }
    return {};
}

// The first control of the screen's body in the order of Tab (not the app bar's back arrow).
QQuickItem *firstControlOf(QQuickItem *screen)
{
    // The body is the screen's focus scope under its app bar.
    QQuickItem *body = nullptr;
    for (QQuickItem *child : screen->childItems()) {
        if (child->inherits("QQuickFocusScope"))
            body = child;
    }
    if (!body)
        return nullptr;
    QQuickItem *next = body->nextItemInFocusChain(true);
    for (QQuickItem *up = next; up; up = up->parentItem()) {
        if (up == body)
            return next;
    }
    return nullptr;
}

// The names of the picker's rows shown, sorted.
QStringList shownOptions(AppHarness &app)
{
    QStringList names;
    QQuickItem *list = app.find(QStringLiteral("bulkTagList"));
    if (!list)
        return names;
    for (QQuickItem *item : shownItems(
             list, [](QQuickItem *item) { return item->objectName().startsWith(QStringLiteral("bulkTagOption_")); }))
        names << item->property("text").toString();
    names.sort();
    return names;
}

} // namespace

class BulkScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
    }

    void deleteTheEntriesASearchShows()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 1024);
        app.waitForLists();
        app.typeInto(app.find(QStringLiteral("search")), QStringLiteral("Drop"));
        // The filtered grid drawn, not the moment between in which no card shows.
        QTRY_VERIFY(card(app, "EntryListCard", "entry", QStringLiteral("Drop 2"))
                    && !card(app, "EntryListCard", "entry", QStringLiteral("Keep 0")));
        // A Ctrl+click puts the keyboard on the grid; Ctrl+A picks every entry shown.
        ctrlClick(app, card(app, "EntryListCard", "entry", QStringLiteral("Drop 2")));
        QTRY_COMPARE(selectedText(app), QStringLiteral("1 selected"));
        QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(selectedText(app), QStringLiteral("5 selected"));

        app.click(app.find(QStringLiteral("bulkDelete")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("confirmEntryDeletion")));
        QCOMPARE(openDialog(app, QStringLiteral("confirmEntryDeletion"))->property("title").toString(),
                 QStringLiteral("Delete 5 entries?"));
        answerDialog(app, QStringLiteral("confirmEntryDeletion"), QStringLiteral("confirm"));
        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.total(), 5);
        QCOMPARE(report.done(), 5);
        QCOMPARE(sumOf(report), 5);
        QVERIFY2(report.summary().startsWith(QStringLiteral("5 of 5 deleted")), qPrintable(report.summary()));

        std::set<QString> names;
        for (const auto &[name, tags] : held(account))
            names.insert(name);
        QCOMPARE(names, (std::set<QString>{"Keep 0", "Keep 1", "Keep 2", "Keep 3", "Keep 4", "Keep 5", "Keep 6"}));
        // The reload took the deleted entries away, and their picks with them: the bar is gone.
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(QStringLiteral("selectionBar")));
    }

    // While a job runs, the actions that would start another one are unavailable and say why
    // (on hover and to a screen reader); a deletion confirmed after another job started is not
    // dropped without a word; the question is a dialog that stays until answered, and no
    // snack bar covers the job bar.
    void aSecondJobIsRefusedAloud()
    {
        const Account account = filledAccount(m_url);
        // The add-tags job's saves wait in the proxy: it surely runs while the test goes on.
        HoldingProxy proxy(m_url);
        account.store->setValue(SessionKey::Url, proxy.baseUrl());
        AppHarness app(account.store, 1024);
        app.waitForLists();
        for (const QString &name : {QStringLiteral("Drop 1"), QStringLiteral("Drop 2"), QStringLiteral("Keep 3")}) {
            QTRY_VERIFY(card(app, "EntryListCard", "entry", name));
            ctrlClick(app, card(app, "EntryListCard", "entry", name));
        }
        QTRY_COMPARE(selectedText(app), QStringLiteral("3 selected"));

        // The deletion asks in a dialog, not in a snack bar that leaves by itself.
        app.click(app.find(QStringLiteral("bulkDelete")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("confirmEntryDeletion")));
        QCOMPARE(openDialog(app, QStringLiteral("confirmEntryDeletion"))->property("title").toString(),
                 QStringLiteral("Delete 3 entries?"));
        QVERIFY(!app.snackBars()->isShowing());

        // Meanwhile another job starts, as a tag merge or a dropped file would start one.
        proxy.hold("PUT", "/api/entries/");
        ApiRepository repository(account.store, std::make_shared<HttpClient>());
        app.registry().get<JobBloc>()->add(JobEventAddTags{runToEnd(repository.getEntries()), {account.tags[0]}});
        QTRY_VERIFY_WITH_TIMEOUT(proxy.heldCount() > 0, waitMs);
        answerDialog(app, QStringLiteral("confirmEntryDeletion"), QStringLiteral("confirm"));
        QTRY_COMPARE(app.snackBars()->message(),
                     QStringLiteral("Delete entries did not start: Another job is under way."));
        // Above the job bar, not over it.
        QQuickItem *bar = app.find(QStringLiteral("jobBar"));
        QTRY_VERIFY(app.find(QStringLiteral("snackBar")));
        QQuickItem *snack = app.find(QStringLiteral("snackBar"));
        QVERIFY(bar && bar->isVisible());
        QVERIFY2(snack->mapToScene(QPointF(0, snack->height())).y() <= bar->mapToScene(QPointF(0, 0)).y(),
                 "the snack bar covers the job bar");

        // The actions that would start a job are unavailable, and say why.
        for (const char *name : {"bulkDelete", "bulkAddTags", "bulkRemoveTags"}) {
            QQuickItem *action = app.find(QLatin1String(name));
            QVERIFY2(action && !action->isEnabled(), name);
            QCOMPARE(accessibleText(action, QAccessible::Description), QStringLiteral("Another job is under way"));
            QVERIFY2(action->property("shownToolTip").toString().contains(QStringLiteral("Another job is under way")),
                     name);
        }
        // The Delete key on the grid asks nothing, and says why.
        app.snackBars()->dismiss();
        ctrlClick(app, card(app, "EntryListCard", "entry", QStringLiteral("Keep 3")));
        ctrlClick(app, card(app, "EntryListCard", "entry", QStringLiteral("Keep 3")));
        QTRY_COMPARE(selectedText(app), QStringLiteral("3 selected"));
        app.pressKey(Qt::Key_Delete);
        QTRY_COMPARE(app.snackBars()->message(),
                     QStringLiteral("Delete entries did not start: Another job is under way."));
        QVERIFY(!openDialog(app, QStringLiteral("confirmEntryDeletion")));

        // So do the picked tags' Delete, and the Delete key on the tag grid.
        app.click(app.findByText(QStringLiteral("Tags")));
        QTRY_VERIFY(card(app, "tagCard", "name", QStringLiteral("news")));
        ctrlClick(app, card(app, "tagCard", "name", QStringLiteral("news")));
        QTRY_VERIFY(app.find(QStringLiteral("bulkDeleteTags")));
        QVERIFY(!app.find(QStringLiteral("bulkDeleteTags"))->isEnabled());
        QCOMPARE(accessibleText(app.find(QStringLiteral("bulkDeleteTags")), QAccessible::Description),
                 QStringLiteral("Another job is under way"));
        app.snackBars()->dismiss();
        app.pressKey(Qt::Key_Delete);
        QTRY_COMPARE(app.snackBars()->message(),
                     QStringLiteral("Delete tags did not start: Another job is under way."));
        QVERIFY(!openDialog(app, QStringLiteral("confirmTagDeletion")));

        // Nothing was deleted; once the job has ended, the actions are there again.
        proxy.release();
        QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
        QCOMPARE(held(account).size(), size_t(12));
        QVERIFY(app.find(QStringLiteral("bulkDeleteTags"))->isEnabled());
        QCOMPARE(accessibleText(app.find(QStringLiteral("bulkDeleteTags")), QAccessible::Description), QString());
    }

    // Counts read as a user reads them, grouped by thousands, in every question and heading
    // about many entries.
    void countsAreGroupedByThousands()
    {
        const auto store = freshAccount(m_url);
        {
            ApiRepository repository(store, std::make_shared<HttpClient>());
            for (int i = 0; i < 1001; ++i)
                runToEnd(repository.createNewEntry(NewEntry{QStringLiteral("Many %1").arg(i),
                                                            QStringLiteral("https://many.example/%1").arg(i),
                                                            QString(),
                                                            {}}));
        }
        AppHarness app(store, 1024);
        app.waitForLists();
        app.typeInto(app.find(QStringLiteral("search")), QStringLiteral("Many"));
        QTRY_VERIFY(card(app, "EntryListCard", "entry", QStringLiteral("Many 0")));
        // Only the entries the search shows: all of them, as the export screen counts them.
        QTest::keyClick(app.window(), Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(app.find(QStringLiteral("exportOnlyShown")));
        QCOMPARE(textOf(app, QStringLiteral("exportOnlyShown")), QStringLiteral("Only the 1,001 entries shown now"));
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(QStringLiteral("ExportPage")));
        app.waitForScreens();

        ctrlClick(app, card(app, "EntryListCard", "entry", QStringLiteral("Many 0")));
        QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(selectedText(app), QStringLiteral("1,001 selected"));
        app.click(app.find(QStringLiteral("bulkDelete")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("confirmEntryDeletion")));
        QCOMPARE(openDialog(app, QStringLiteral("confirmEntryDeletion"))->property("title").toString(),
                 QStringLiteral("Delete 1,001 entries?"));
        answerDialog(app, QStringLiteral("confirmEntryDeletion"), QStringLiteral("dismiss"));
        app.click(app.find(QStringLiteral("bulkAddTags")));
        QTRY_COMPARE(textOf(app, QStringLiteral("bulkTagHeading")), QStringLiteral("Add tags to 1,001 entries"));
    }

    void addATagWithThePicker()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 1024);
        app.waitForLists();
        // "Drop 0" has "work" already; "Keep 1" and "Drop 1" do not.
        for (const QString &name : {QStringLiteral("Drop 0"), QStringLiteral("Keep 1"), QStringLiteral("Drop 1")}) {
            QTRY_VERIFY(card(app, "EntryListCard", "entry", name));
            ctrlClick(app, card(app, "EntryListCard", "entry", name));
        }
        QTRY_COMPARE(selectedText(app), QStringLiteral("3 selected"));
        app.click(app.find(QStringLiteral("bulkAddTags")));
        QTRY_VERIFY(app.find(QStringLiteral("bulkTagHeading")));
        QCOMPARE(app.find(QStringLiteral("bulkTagHeading"))->property("text").toString(),
                 QStringLiteral("Add tags to 3 entries"));
        QVERIFY(!app.find(QStringLiteral("bulkTagConfirm"))->isEnabled());
        // Every tag is on offer; typing narrows them.
        QTRY_VERIFY(app.find(QStringLiteral("bulkTagOption_") + account.tags[0].id));
        QCOMPARE(shownOptions(app), (QStringList{"news", "old", "work"}));
        app.typeInto(app.find(QStringLiteral("bulkTagFilter")), QStringLiteral("WO"));
        QTRY_COMPARE(shownOptions(app), QStringList{"work"});
        app.click(app.find(QStringLiteral("bulkTagOption_") + account.tags[1].id));
        QTRY_COMPARE(textOf(app, QStringLiteral("bulkTagPicked")), QStringLiteral("Picked: work"));
        QVERIFY(app.find(QStringLiteral("bulkTagConfirm"))->isEnabled());
        app.click(app.find(QStringLiteral("bulkTagConfirm")));

        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.done(), 2);
        QCOMPARE(report.skipped(), 1);
        QCOMPARE(sumOf(report), 3);
        QCOMPARE(report.summary(), QStringLiteral("2 of 3 saved: 1 already had the tags."));
        const auto tags = held(account);
        QCOMPARE(tags.at(QStringLiteral("Drop 0")), (std::set<QString>{"work", "old"}));
        QCOMPARE(tags.at(QStringLiteral("Keep 1")), (std::set<QString>{"work", "old"}));
        QCOMPARE(tags.at(QStringLiteral("Drop 1")), (std::set<QString>{"work", "old"}));
        QCOMPARE(tags.at(QStringLiteral("Keep 2")), std::set<QString>{"old"});
    }

    // A finished job's bar and report belong to the account that ran it: signing out takes them
    // away, so that neither the sign-in page nor the next account shows them.
    void aReportStaysWithItsAccount()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 400);
        app.waitForLists();
        ApiRepository repository(account.store, std::make_shared<HttpClient>());
        app.registry().get<JobBloc>()->add(JobEventAddTags{runToEnd(repository.getEntries()), {account.tags[0]}});
        QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
        app.click(app.findVisible(
            [](QQuickItem *item) { return item->property("toolTip").toString() == QLatin1String("Logout"); }));
        QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
        app.waitForScreens();
        QVERIFY(!app.find(QStringLiteral("jobBar")));
        QVERIFY(!app.find(QStringLiteral("viewReport")));
    }

    // The job bar stays below the report: its button brings no second report over the first,
    // and Back leaves no empty report behind.
    void theReportOpensOnce()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 400);
        app.waitForLists();
        ApiRepository repository(account.store, std::make_shared<HttpClient>());
        app.registry().get<JobBloc>()->add(JobEventAddTags{runToEnd(repository.getEntries()), {account.tags[0]}});
        reportAfterJob(app, waitMs);
        QQuickItem *again = settledItem(app, QStringLiteral("viewReport"));
        QVERIFY(again);
        app.click(again);
        app.waitForScreens();
        const auto reportPages = [&app] {
            return shownItems(app.window()->contentItem(),
                              [](QQuickItem *item) { return item->objectName() == QLatin1String("JobReportPage"); })
                .size();
        };
        QCOMPARE(reportPages(), 1);
        app.click(app.findByText(QStringLiteral("Back")));
        QTRY_COMPARE(reportPages(), 0);
    }

    // Taking tags off offers only the tags the picked entries carry; the keyboard goes from
    // the filter into the list, where the focused row shows, and Space picks it.
    void removeATagWithThePickerByKeyboard()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 1024);
        app.waitForLists();
        // "Drop 0" carries "work" and "old", "Keep 1" "old": "news" is on neither.
        for (const QString &name : {QStringLiteral("Drop 0"), QStringLiteral("Keep 1")}) {
            QTRY_VERIFY(card(app, "EntryListCard", "entry", name));
            ctrlClick(app, card(app, "EntryListCard", "entry", name));
        }
        QTRY_COMPARE(selectedText(app), QStringLiteral("2 selected"));
        app.click(app.find(QStringLiteral("bulkRemoveTags")));
        QTRY_VERIFY(app.find(QStringLiteral("bulkTagList")));
        QCOMPARE(textOf(app, QStringLiteral("bulkTagHeading")), QStringLiteral("Remove tags from 2 entries"));
        QTRY_COMPARE(shownOptions(app), (QStringList{"old", "work"}));

        // The filter has the focus: typing narrows, Down goes to the first row shown.
        QTRY_VERIFY(within(app.activeFocusItem(), QStringLiteral("bulkTagFilter")));
        for (const QChar character : QStringLiteral("OL")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(app.window(), &press);
            QCoreApplication::sendEvent(app.window(), &release);
        }
        QTRY_COMPARE(shownOptions(app), QStringList{"old"});
        app.pressKey(Qt::Key_Down);
        QQuickItem *old = app.find(QStringLiteral("bulkTagOption_") + account.tags[2].id);
        QTRY_VERIFY(old && old->hasActiveFocus());
        QQuickItem *focusRow = app.findVisible([old](QQuickItem *item) {
            return item->objectName() == QStringLiteral("focusRow") && within(item, old->objectName());
        });
        QVERIFY2(focusRow, "the focused row is not shown as such");
        app.pressKey(Qt::Key_Space);
        QTRY_COMPARE(textOf(app, QStringLiteral("bulkTagPicked")), QStringLiteral("Picked: old"));
        app.click(app.find(QStringLiteral("bulkTagConfirm")));

        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.done(), 2);
        const auto tags = held(account);
        QCOMPARE(tags.at(QStringLiteral("Drop 0")), std::set<QString>{"work"});
        QCOMPARE(tags.at(QStringLiteral("Keep 1")), std::set<QString>{});
        QCOMPARE(tags.at(QStringLiteral("Keep 2")), std::set<QString>{"old"});
    }

    // The button that started a job is unavailable while the job runs, and the report's screen
    // takes the job bar with it as it closes: each time the focus goes on to a control that is
    // shown, where Space starts nothing and opens no empty report; Esc still drops the picks.
    void focusGoesOnAfterAJobAndItsReport()
    {
        const Account account = filledAccount(m_url);
        HoldingProxy proxy(m_url);
        account.store->setValue(SessionKey::Url, proxy.baseUrl());
        AppHarness app(account.store, 1024);
        app.waitForLists();
        const auto focusUsable = [&app] {
            QQuickItem *item = app.activeFocusItem();
            return item && isShown(item) && item->isEnabled() && item->activeFocusOnTab();
        };
        for (const QString &name : {QStringLiteral("Keep 1"), QStringLiteral("Keep 2")}) {
            QTRY_VERIFY(card(app, "EntryListCard", "entry", name));
            ctrlClick(app, card(app, "EntryListCard", "entry", name));
        }
        QTRY_COMPARE(selectedText(app), QStringLiteral("2 selected"));
        // The job's saves wait in the proxy: it surely runs while the test looks.
        proxy.hold("PUT", "/api/entries/");
        QQuickItem *addTags = app.find(QStringLiteral("bulkAddTags"));
        addTags->forceActiveFocus(Qt::TabFocusReason);
        app.pressKey(Qt::Key_Space);
        QTRY_VERIFY(app.find(QStringLiteral("bulkTagOption_") + account.tags[0].id));
        app.click(app.find(QStringLiteral("bulkTagOption_") + account.tags[0].id));
        app.click(app.find(QStringLiteral("bulkTagConfirm")));
        QTRY_VERIFY_WITH_TIMEOUT(proxy.heldCount() > 0, waitMs);
        QVERIFY(!addTags->isEnabled());
        QTRY_VERIFY2(focusUsable(),
                     app.activeFocusItem() ? app.activeFocusItem()->metaObject()->className() : "nothing");
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(QStringLiteral("selectionBar")));

        proxy.release();
        reportAfterJob(app, waitMs);
        app.click(app.findByText(QStringLiteral("Back")));
        QTRY_VERIFY(!app.find(QStringLiteral("JobReportPage")));
        app.waitForScreens();
        QTRY_VERIFY(!app.find(QStringLiteral("jobBar")));
        QTRY_VERIFY2(focusUsable(),
                     app.activeFocusItem() ? app.activeFocusItem()->metaObject()->className() : "nothing");
        app.pressKey(Qt::Key_Space);
        QCoreApplication::processEvents();
        QVERIFY(!app.find(QStringLiteral("JobReportPage")));
    }

    // After a change the list reloads under the focus: the keyboard waits on the grid, never on
    // an app bar's button that Space would then press unseen, and goes on among the cards.
    void theKeyboardGoesOnAmongTheCardsAfterAChange()
    {
        const Account account = filledAccount(m_url);
        HoldingProxy proxy(m_url);
        account.store->setValue(SessionKey::Url, proxy.baseUrl());
        AppHarness app(account.store, 400);
        app.waitForLists();
        app.typeInto(app.find(QStringLiteral("search")), QStringLiteral("Drop"));
        QTRY_VERIFY(!card(app, "EntryListCard", "entry", QStringLiteral("Keep 0")));
        for (const QString &name : {QStringLiteral("Drop 0"), QStringLiteral("Drop 1")}) {
            QTRY_VERIFY(card(app, "EntryListCard", "entry", name));
            ctrlClick(app, card(app, "EntryListCard", "entry", name));
        }
        QTRY_COMPARE(selectedText(app), QStringLiteral("2 selected"));
        proxy.hold("GET", "/api/entries");
        app.click(app.find(QStringLiteral("bulkDelete")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("confirmEntryDeletion")));
        answerDialog(app, QStringLiteral("confirmEntryDeletion"), QStringLiteral("confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(proxy.heldCount() > 0, waitMs);
        const auto focusWithin = [&app](const char *objectName) {
            for (QQuickItem *up = app.activeFocusItem(); up; up = up->parentItem()) {
                if (up->objectName() == QLatin1String(objectName))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(app.activeFocusItem());
        QVERIFY2(!focusWithin("refresh") && !focusWithin("add"), qPrintable(app.activeFocusItem()->objectName()));
        proxy.release();
        QTRY_VERIFY2_WITH_TIMEOUT(focusWithin("EntryListCard"),
                                  app.activeFocusItem() ? qPrintable(app.activeFocusItem()->objectName()) : "nothing",
                                  waitMs);
    }

    void screensGiveTheFocusBack_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("detail, by Enter on a card") << QStringLiteral("EntryDetailPage");
        QTest::newRow("export, by Ctrl+E") << QStringLiteral("ExportPage");
        QTest::newRow("report, after the job bar's Close") << QStringLiteral("JobReportPage");
    }

    // A screen that opens puts the focus on its first control; one that closes (by Esc) gives
    // it back to the card that had it, which is still the grid's current one.
    void screensGiveTheFocusBack()
    {
        QFETCH(QString, screen);
        const Account account = filledAccount(m_url);
        HoldingProxy proxy(m_url);
        account.store->setValue(SessionKey::Url, proxy.baseUrl());
        AppHarness app(account.store, 1024);
        app.waitForLists();
        // Into the grid by Tab from the search field, then one card on.
        app.click(app.find(QStringLiteral("search")));
        for (int step = 0; step < 8 && focusedCardName(app).isEmpty(); ++step)
            app.pressKey(Qt::Key_Tab);
        QTRY_VERIFY(!focusedCardName(app).isEmpty());
        app.pressKey(Qt::Key_Right);
        const QString focused = focusedCardName(app);
        QObject *keys = app.find(QStringLiteral("EntryListPage"))->property("gridKeys").value<QObject *>();
        const int current = keys->property("current").toInt();
        QCOMPARE(current, 1);

        if (screen == QStringLiteral("EntryDetailPage")) {
            app.pressKey(Qt::Key_Return);
        } else if (screen == QStringLiteral("ExportPage")) {
            QTest::keyClick(app.window(), Qt::Key_E, Qt::ControlModifier);
        } else {
            // A job has ended; its report is opened from the job bar, which is then closed. The
            // reload after the job is held until the report has been closed: the card that had
            // the focus has gone with it meanwhile.
            ApiRepository repository(account.store, std::make_shared<HttpClient>());
            const QList<Entry> entries = runToEnd(repository.getEntries());
            proxy.hold("GET", "/api/entries");
            app.registry().get<JobBloc>()->add(JobEventAddTags{entries, {account.tags[0]}});
            QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
            app.click(app.find(QStringLiteral("viewReport")));
        }
        QTRY_VERIFY(app.find(screen));
        app.waitForScreens();
        QTRY_VERIFY2(within(app.activeFocusItem(), screen), "the screen that opened has no focus");
        QQuickItem *first = firstControlOf(app.find(screen));
        QVERIFY2(first, "the screen has no control");
        QTRY_COMPARE(app.activeFocusItem(), first);
        if (screen == QStringLiteral("JobReportPage")) {
            app.click(app.find(QStringLiteral("closeJobBar")));
            QTRY_VERIFY(!app.find(QStringLiteral("jobBar")));
            QVERIFY2(within(app.activeFocusItem(), screen), "the focus left with the job bar");
        }

        // Esc closes the screen; the focus is back on the card, still the current one.
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(screen));
        app.waitForScreens();
        if (screen == QStringLiteral("JobReportPage")) {
            QTRY_VERIFY(proxy.heldCount() > 0);
            proxy.release();
        }
        QTRY_COMPARE(focusedCardName(app), focused);
        QCOMPARE(keys->property("current").toInt(), current);
    }

    void deletePickedTags()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 1024);
        app.waitForLists();
        pressDeleteOnTags(app, {QStringLiteral("old"), QStringLiteral("work")});
        QCOMPARE(openDialog(app, QStringLiteral("confirmTagDeletion"))->property("title").toString(),
                 QStringLiteral("Delete 2 tags?"));
        answerDialog(app, QStringLiteral("confirmTagDeletion"), QStringLiteral("confirm"));
        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.done(), 2);
        QCOMPARE(sumOf(report), 2);
        ApiRepository repository(account.store, std::make_shared<HttpClient>());
        const QList<Tag> left = runToEnd(repository.getTags());
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().name, QStringLiteral("news"));
        for (const auto &[name, tags] : held(account))
            QVERIFY2(tags.empty(), qPrintable(name));
    }

    // In the unused view the picks are the unused tags, wherever they stand in the whole list.
    void deleteEveryUnusedTag()
    {
        const Account account = filledAccount(m_url);
        ApiRepository repository(account.store, std::make_shared<HttpClient>());
        runToEnd(repository.createNewTag(NewTag{QStringLiteral("spare")}));
        AppHarness app(account.store, 1024);
        app.waitForLists();
        app.click(app.findByText(QStringLiteral("Tags")));
        QTRY_VERIFY(app.find(QStringLiteral("unusedButton")));
        app.click(app.find(QStringLiteral("unusedButton")));
        QTRY_VERIFY(card(app, "tagCard", "name", QStringLiteral("spare"))
                    && !card(app, "tagCard", "name", QStringLiteral("work")));
        pressDeleteOnTags(app, {QStringLiteral("news"), QStringLiteral("spare")});
        answerDialog(app, QStringLiteral("confirmTagDeletion"), QStringLiteral("confirm"));
        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.done(), 2);
        QStringList left;
        for (const Tag &tag : runToEnd(repository.getTags()))
            left << tag.name;
        QCOMPARE(left, (QStringList{"work", "old"}));
    }

    // The merge is the window's job like any other: the job bar names it, not the job before.
    void aMergeIsNamedInTheJobBarAfterAnotherJob()
    {
        const Account account = filledAccount(m_url);
        AppHarness app(account.store, 1024);
        app.waitForLists();
        pressDeleteOnTags(app, {QStringLiteral("news")});
        answerDialog(app, QStringLiteral("confirmTagDeletion"), QStringLiteral("confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(
            textOf(app, QStringLiteral("jobBarMessage")).startsWith(QStringLiteral("Delete tags: ")), waitMs);

        // "old" into "work", from the edit form of "old".
        // The reloaded list, not the moment of loading in which no card shows.
        QTRY_VERIFY(card(app, "tagCard", "name", QStringLiteral("old"))
                    && !card(app, "tagCard", "name", QStringLiteral("news")));
        app.click(card(app, "tagCard", "name", QStringLiteral("old")));
        QTRY_VERIFY(app.find(QStringLiteral("TagEditPage")));
        app.waitForScreens();
        QQuickItem *name = app.find(QStringLiteral("nameField"));
        app.click(name);
        QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
        app.pressKey(Qt::Key_Backspace);
        app.typeInto(name, QStringLiteral("work"));
        app.click(app.find(QStringLiteral("saveFab")));
        QTRY_VERIFY(app.find(QStringLiteral("mergeButton")));
        app.click(app.find(QStringLiteral("mergeButton")));
        // Twelve entries carried "old", then the tag itself.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("jobBarMessage")),
                                  QStringLiteral("Merge tags: 13 of 13 done."), waitMs);
        // Done in full, the merge closes the edit page of the merged tag.
        QTRY_VERIFY(!app.find(QStringLiteral("TagEditPage")));
        for (const auto &[entry, tags] : held(account))
            QVERIFY2(tags == std::set<QString>{"work"}, qPrintable(entry));
    }

    void exportThePickedEntries_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("netscape") << false;
        QTest::newRow("json") << true;
    }

    // Three cards picked with the pointer and Shift+arrows, one more with Ctrl+click: the
    // file holds those four, each with its name, URL, notes and tags, and nothing else.
    void exportThePickedEntries()
    {
        QFETCH(bool, json);
        const auto store = freshAccount(m_url);
        const QList<BookmarkLink> written{
            {QStringLiteral("Alpha"),
             QStringLiteral("https://a.example/1"),
             QStringLiteral("Two lines\nwith <b> & \"quotes\""),
             QStringList{"work", "home"},
             {},
             {}},
            {QStringLiteral("Beta"), QStringLiteral("https://b.example/"), QString(), QStringList(), {}, {}},
            {QString::fromUtf8("Gamma 🙂"),
             QStringLiteral("https://c.example/x?y=1&z=2"),
             QStringLiteral("gamma"),
             QStringList{"home"},
             {},
             {}},
            {QStringLiteral("Delta"),
             QStringLiteral("https://d.example/"),
             QStringLiteral("not picked"),
             QStringList{"work"},
             {},
             {}},
            {QStringLiteral("Epsilon"),
             QStringLiteral("https://e.example/"),
             QStringLiteral("picked last"),
             QStringList{"work"},
             {},
             {}},
        };
        {
            ApiRepository repository(store, std::make_shared<HttpClient>());
            std::map<QString, Tag> tags;
            for (const char *name : {"work", "home"})
                tags[QLatin1String(name)] = runToEnd(repository.createNewTag(NewTag{QLatin1String(name)}));
            for (const BookmarkLink &link : written) {
                QList<Tag> carried;
                for (const QString &name : link.tags)
                    carried << tags.at(name);
                runToEnd(repository.createNewEntry(NewEntry{link.name, link.url, link.notes, carried}));
            }
        }
        QTemporaryDir folder;

        AppHarness app(store, 1024);
        app.waitForLists();
        QTRY_VERIFY(card(app, "EntryListCard", "entry", QStringLiteral("Epsilon")));
        // Only picks bring the action.
        QVERIFY(!app.find(QStringLiteral("bulkExport")));
        ctrlClick(app, card(app, "EntryListCard", "entry", QStringLiteral("Alpha")));
        QTest::keyClick(app.window(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(app.window(), Qt::Key_Right, Qt::ShiftModifier);
        QTRY_COMPARE(selectedText(app), QStringLiteral("3 selected"));
        ctrlClick(app, card(app, "EntryListCard", "entry", QStringLiteral("Epsilon")));
        QTRY_COMPARE(selectedText(app), QStringLiteral("4 selected"));

        QVERIFY(app.find(QStringLiteral("bulkExport")));
        app.click(app.find(QStringLiteral("bulkExport")));
        QTRY_VERIFY(app.find(QStringLiteral("ExportPage")));
        app.waitForScreens();
        QCOMPARE(textOf(app, QStringLiteral("exportScope")),
                 QStringLiteral("The 4 selected entries, with names, URLs, notes and tags, are written to one file."));
        // The picks are the whole choice: no offer of the whole collection.
        QVERIFY(!app.find(QStringLiteral("exportWholeCollection")));
        if (json)
            app.click(app.find(QStringLiteral("formatJson")));
        app.click(app.find(QStringLiteral("chooseExportFile")));
        QVERIFY2(app.chooseFile(folder.filePath(QStringLiteral("picked"))), "no file chooser opened");

        const QString file = folder.filePath(json ? QStringLiteral("picked.json") : QStringLiteral("picked.html"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("exportMessage")),
                                  QStringLiteral("Exported 4 entries to %1.").arg(file), waitMs);
        const BookmarkFile read = readBookmarkFile(file);
        QCOMPARE(read.format, json ? BookmarkFormat::LorvanJson : BookmarkFormat::Netscape);
        std::map<QString, BookmarkLink> byName;
        for (const BookmarkLink &link : read.links)
            byName[link.name] = link;
        QCOMPARE(byName.size(), size_t(4));
        for (const int picked : {0, 1, 2, 4}) {
            const BookmarkLink &expected = written.at(picked);
            QVERIFY2(byName.count(expected.name), qPrintable(expected.name));
            const BookmarkLink &link = byName.at(expected.name);
            QCOMPARE(link.url, expected.url);
            QCOMPARE(link.notes, expected.notes);
            QCOMPARE(link.tags, expected.tags);
        }
    }

private:
    ServerProcess m_server;
    QString m_url;
};

QTEST_MAIN(BulkScreensTest)
#include "BulkScreensTest.moc"
