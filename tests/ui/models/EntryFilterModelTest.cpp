/*
 * Exercises the model that filters the entries by tags and text and can show just duplicates or
 * link health, together with the link health index, the selection and the grid rows laid over it.
 * Most tests fill a model, change its filter or view, and compare the ids it shows, in order, with
 * a written list. Signal spies check beside this how the change was announced. Link health results
 * reach the model as an index built from the very list it holds, so the entries are set first and
 * the index is made from entries() afterwards.
 */
#include "EntryFilterModel.h"
#include "domain/Entry.h"
#include "GridNavigation.h"
#include "GridRowModel.h"
#include "GridSelection.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lorvan;

namespace {

const Tag kWork{QStringLiteral("t1"), QStringLiteral("work")};
const Tag kHome{QStringLiteral("t2"), QStringLiteral("home")};
const Tag kRead{QStringLiteral("t3"), QStringLiteral("read")};
// Lets a test tell matching by id from matching by name.
const Tag kOtherWork{QStringLiteral("t9"), QStringLiteral("work")}; // same name, other tag

// Entries share the default URL unless one is given, so tests about duplicates or link health pass
// their own. Notes may be missing (nullopt) or present but empty, and the two are kept apart.
Entry makeEntry(const char *id, const char *name, std::optional<QString> notes, QList<Tag> tags,
                const char *url = "https://example.org")
{
    return Entry{QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(url), std::move(notes),
                 std::move(tags)};
}

// Each entry stands for one case of the search: "tips" inside a word of the name (e1), in mixed
// case in the notes (e2), in the URL alone (e3); no blank anywhere (e4); letters outside ASCII and
// a tag that merely shares its name (e5); notes that are present but empty (e6).
QList<Entry> sampleEntries()
{
    return {
        makeEntry("e1", "Gardentips", std::nullopt, {kWork}),
        makeEntry("e2", "Recipes", QStringLiteral("Soup and TiPs for bread"), {kWork, kHome}),
        makeEntry("e3", "URL only", QStringLiteral("nothing here"), {kHome}, "https://tips.example/tips"),
        makeEntry("e4", "Blankless", QStringLiteral("nospaces"), {kRead, kHome, kWork}),
        makeEntry("e5", "\u00c4rger im B\u00fcro", std::nullopt, {kOtherWork}),
        makeEntry("e6", "x", QString(), {}),
    };
}

// Reads the ids through data() like a view does, so it checks the rows as shown and their order,
// not the list kept behind them.
QStringList shownIds(const QAbstractItemModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(EntryFilterModel::IdRole).toString());
    return ids;
}

QStringList idsOf(const QList<Entry> &entries)
{
    QStringList ids;
    for (const Entry &entry : entries)
        ids.append(entry.id);
    return ids;
}

// A result with neither a final URL nor a reason, for tests that look at the class and the time
// alone.
StoredLinkHealth checkResult(const char *url, StoredLinkClass linkClass, const QDateTime &checkedAt)
{
    return StoredLinkHealth{QString::fromUtf8(url), linkClass, 0, QString(), QString(), checkedAt};
}

} // namespace

class EntryFilterModelTest : public QObject {
    Q_OBJECT

private slots:
    void filter_data()
    {
        QTest::addColumn<QStringList>("tagIds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no filter keeps all, in order")
            << QStringList() << "" << QStringList({"e1", "e2", "e3", "e4", "e5", "e6"});
        QTest::newRow("capitals find a name inside a word and mixed-case notes, not the URL")
            << QStringList() << "TIPS" << QStringList({"e1", "e2"});
        // Blanks occur in the notes of e2, in the name and notes of e3, and in the name of e5.
        QTest::newRow("one blank is searched like any character")
            << QStringList() << " " << QStringList({"e2", "e3", "e5"});
        // Only the notes of e2 have a blank right before the word; in "Gardentips" it follows a
        // letter.
        QTest::newRow("leading blank is not trimmed") << QStringList() << " tips" << QStringList({"e2"});
        QTest::newRow("non-ASCII letters fold to lower case")
            << QStringList() << "\u00c4RGER IM B\u00dcRO" << QStringList({"e5"});
        QTest::newRow("notes are searched, entries without notes by name only")
            << QStringList() << "here" << QStringList({"e3"});
        QTest::newRow("nothing matches") << QStringList() << "zzz" << QStringList();
        // e5 has a tag called "work" as well, but its id is t9, so it stays out.
        QTest::newRow("a tag matches by id, not by name")
            << QStringList({"t1"}) << "" << QStringList({"e1", "e2", "e4"});
        // e1 has t1 alone and e3 has t2 alone, so neither qualifies.
        QTest::newRow("all selected tags are needed") << QStringList({"t1", "t2"}) << "" << QStringList({"e2", "e4"});
        QTest::newRow("tag order does not matter") << QStringList({"t2", "t1"}) << "" << QStringList({"e2", "e4"});
        QTest::newRow("ids compare case-sensitively") << QStringList({"T1"}) << "" << QStringList();
        // The tag leaves e2, e3 and e4. Of these only e2 has the text in its name or notes; e3 has
        // it just in the URL.
        QTest::newRow("tags and text together") << QStringList({"t2"}) << "tips" << QStringList({"e2"});
    }
    void filter()
    {
        QFETCH(QStringList, tagIds);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        EntryFilterModel model;
        model.setEntries(sampleEntries());
        model.setTagIds(tagIds);
        model.setSearchText(text);
        QCOMPARE(shownIds(model), expected);
        // The count property must agree with the rows, since it is kept for those who do not ask
        // rowCount().
        QCOMPARE(model.count(), expected.size());
    }

    void typingBackAndForthMatchesAFreshFilter()
    {
        // Narrowing reuses the previous result; widening again must bring entries back.
        EntryFilterModel model;
        model.setEntries(sampleEntries());
        // Each step goes from the state the one before left behind: text grows and shrinks, tags
        // are added and dropped while a text is set, and the last one changes the case and adds a
        // blank.
        const QList<QPair<QStringList, QString>> steps = {
            {{}, "r"},          {{}, "re"},          {{}, "rec"},   {{}, "re"}, {{}, ""},   {{"t2"}, ""},
            {{"t2", "t1"}, ""}, {{"t2", "t1"}, "s"}, {{"t1"}, "s"}, {{}, "s"},  {{}, "S "},
        };
        for (const auto &[tagIds, text] : steps) {
            model.setTagIds(tagIds);
            model.setSearchText(text);
            // Gets its filter before its entries, so it has no earlier result to build on and
            // serves as the measure for the model that was changed step by step.
            EntryFilterModel fresh;
            fresh.setTagIds(tagIds);
            fresh.setSearchText(text);
            fresh.setEntries(sampleEntries());
            QCOMPARE(shownIds(model), shownIds(fresh));
        }
        model.setTagIds({});
        model.setSearchText(QStringLiteral("re"));
        // The step before this searched for "S ", which "re" does not extend, so the result cannot
        // come from narrowing.
        QCOMPARE(shownIds(model), QStringList({"e2", "e3"})); // "Recipes", and "here" in the notes
    }

    void newEntriesKeepTheFilter()
    {
        EntryFilterModel model;
        model.setTagIds({QStringLiteral("t2")});
        model.setSearchText(QStringLiteral("tips"));
        // The spies are attached after the filter is set, so they count what setEntries alone
        // sends.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &EntryFilterModel::countChanged);
        model.setEntries(sampleEntries());
        QCOMPARE(shownIds(model), QStringList({"e2"}));
        // One reset for loading and filtering together; a view must not be redrawn with the
        // unfiltered list in between.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(counts.count(), 1);

        // Changing the text to one with the same result does not redraw the grid.
        model.setSearchText(QStringLiteral("tip"));
        QCOMPARE(resets.count(), 1);

        model.setEntries({});
        // An empty list under a filter that is still set gives no rows.
        QCOMPARE(model.count(), 0);
    }

    // The "Duplicates" view: only URLs held more than once, each URL's entries together, with
    // the search and the tags still applied; switching back shows everything in list order.
    void duplicatesView()
    {
        EntryFilterModel model;
        // The URLs are compared in normalised form: capitals in scheme and host, a missing last
        // slash and the default port 443 make no difference, so a1 and a2 match, as do b1 and b2.
        // A query does, which keeps "a-query" apart.
        model.setEntries({
            makeEntry("a1", "Alpha", std::nullopt, {kWork}, "https://a.example/"),
            makeEntry("b1", "Beta", std::nullopt, {kHome}, "https://b.example/"),
            makeEntry("lone", "Lone", std::nullopt, {kWork}, "https://lone.example/"),
            makeEntry("a2", "Alpha again", std::nullopt, {kHome}, "HTTPS://A.example"),
            makeEntry("b2", "Beta again", std::nullopt, {kHome}, "https://b.example:443/"),
            makeEntry("a-query", "Alpha query", std::nullopt, {kWork}, "https://a.example/?q"),
        });
        QSignalSpy changes(&model, &EntryFilterModel::duplicatesOnlyChanged);
        model.setDuplicatesOnly(true);
        QCOMPARE(changes.count(), 1);
        // The groups follow the first entry of each URL in the list, and a2 moves up beside a1.
        QCOMPARE(shownIds(model), QStringList({"a1", "a2", "b1", "b2"}));
        model.setSearchText(QStringLiteral("again"));
        // One entry of each pair is left and still shown, so being a duplicate is judged on the
        // whole list and not on what the search leaves.
        QCOMPARE(shownIds(model), QStringList({"a2", "b2"}));
        model.setSearchText(QString());
        model.setTagIds({kHome.id});
        // a1 lacks the tag and drops out, while a2 remains although it now stands alone.
        QCOMPARE(shownIds(model), QStringList({"a2", "b1", "b2"}));
        model.setTagIds({});
        // A new list keeps the view and groups again.
        model.setEntries({
            makeEntry("x1", "X", std::nullopt, {}, "https://x.example/"),
            makeEntry("y", "Y", std::nullopt, {}, "https://y.example/"),
            makeEntry("x2", "X2", std::nullopt, {}, "https://X.example/"),
        });
        QCOMPARE(shownIds(model), QStringList({"x1", "x2"}));
        model.setDuplicatesOnly(false);
        QCOMPARE(shownIds(model), QStringList({"x1", "y", "x2"}));
        // One signal for switching on and one for off; setting a new list in between sent none.
        QCOMPARE(changes.count(), 2);
    }

    // The Link health view: broken links first (gone or failing), then moved, unsure and
    // never checked, each group in the list's order; links checked fine are not shown. The
    // results are matched by the normalised URL, and a result index made for another list is
    // not used for this one.
    void linkHealthView()
    {
        // The list deliberately stands in another order than the view, so a view that merely
        // filtered would fail. "never" has no result below, and "gone" is written differently from
        // the URL in its result.
        const QList<Entry> entries{
            makeEntry("fine", "Fine", std::nullopt, {kWork}, "https://fine.example/"),
            makeEntry("unsure", "Unsure", std::nullopt, {kHome}, "https://unsure.example/"),
            makeEntry("never", "Never checked", std::nullopt, {kWork}, "https://never.example/"),
            makeEntry("gone", "Gone", std::nullopt, {kHome}, "HTTPS://GONE.example"),
            makeEntry("moved", "Moved", std::nullopt, {kWork}, "https://moved.example/"),
            makeEntry("failing", "Failing", std::nullopt, {kWork}, "https://failing.example/"),
        };
        const QDateTime checked = QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
        // The reason comes before the final URL in the parameters, because most results have no
        // final URL; the record takes them the other way round.
        const auto result
            = [&](const char *url, StoredLinkClass linkClass, const char *reason, const char *finalUrl = "") {
                  return StoredLinkHealth{QString::fromUtf8(url),    linkClass, 0, QString::fromUtf8(finalUrl),
                                          QString::fromUtf8(reason), checked};
              };
        const QList<StoredLinkHealth> results{
            result("https://fine.example/", StoredLinkClass::Ok, "Fine."),
            result("https://gone.example/", StoredLinkClass::Gone, "The page is gone (404)."),
            result("https://unsure.example/", StoredLinkClass::Unsure, "The site refused the check (403)."),
            result("https://moved.example/", StoredLinkClass::Moved, "Moved for good.", "https://new.example/"),
            result("https://failing.example/", StoredLinkClass::Failing, "No answer in 10 s."),
        };
        EntryFilterModel model;
        model.setEntries(entries);
        QSignalSpy changes(&model, &EntryFilterModel::linkHealthOnlyChanged);
        model.setLinkHealthOnly(true);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shownIds(model), QStringList()); // nothing before the results are known
        // An index of another (if equal) list is not taken for this one.
        model.setLinkHealth(LinkHealthIndex(QList<Entry>(entries.cbegin(), entries.cend()), results));
        // Building the list from iterators gives it storage of its own. A plain copy of a QList
        // would share the model's data and could not show the difference.
        QCOMPARE(shownIds(model), QStringList());

        model.setLinkHealth(LinkHealthIndex(model.entries(), results));
        // "gone" and "failing" form one group, in which "gone" leads because it comes earlier in
        // the list. "fine" is left out.
        QCOMPARE(shownIds(model), QStringList({"gone", "failing", "moved", "unsure", "never"}));
        const auto at = [&](int row, EntryFilterModel::Role role) { return model.index(row, 0).data(role); };
        QCOMPARE(at(0, EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("broken"));
        QCOMPARE(at(0, EntryFilterModel::LinkReasonRole).toString(), QStringLiteral("The page is gone (404)."));
        QCOMPARE(at(0, EntryFilterModel::LinkCheckedAtRole).toDateTime(), checked);
        QCOMPARE(at(2, EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("moved"));
        QCOMPARE(at(2, EntryFilterModel::LinkFinalUrlRole).toString(), QStringLiteral("https://new.example/"));
        // An entry without a result has a group of its own in the view, but no reason and no valid
        // time of a check.
        QCOMPARE(at(4, EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("unchecked"));
        QCOMPARE(at(4, EntryFilterModel::LinkReasonRole).toString(), QString());
        QVERIFY(!at(4, EntryFilterModel::LinkCheckedAtRole).toDateTime().isValid());

        // The search and the tags still apply, in the view's order.
        model.setTagIds({kWork.id});
        QCOMPARE(shownIds(model), QStringList({"failing", "moved", "never"}));
        model.setSearchText(QStringLiteral("e"));
        // "Failing" has no "e" in its name. Its URL does, so this also shows that the URL is not
        // searched here.
        QCOMPARE(shownIds(model), QStringList({"moved", "never"}));
        model.setSearchText(QString());
        model.setTagIds({});

        // Leaving the view shows every entry again, each with its group.
        model.setLinkHealthOnly(false);
        QCOMPARE(shownIds(model), QStringList({"fine", "unsure", "never", "gone", "moved", "failing"}));
        QCOMPARE(at(0, EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("ok"));
        // A new list waits for its own results.
        model.setEntries({makeEntry("other", "Other", std::nullopt, {}, "https://gone.example/")});
        // Empty, not "unchecked": without an index for this list the model does not claim to know
        // anything about the link.
        QCOMPARE(at(0, EntryFilterModel::LinkHealthRole).toString(), QString());
        // The old results serve again, since they are matched by URL and not by entry; only the
        // index has to be built anew.
        model.setLinkHealth(LinkHealthIndex(model.entries(), results));
        QCOMPARE(at(0, EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("broken"));
    }

    // What a check would ask for: each link once, however its entries write it; those
    // checked lately left out when asked; and the host with the most links to ask.
    void checkScope_data()
    {
        QTest::addColumn<QList<int>>("rows"); // empty: every row
        QTest::addColumn<bool>("skipFresh");
        QTest::addColumn<QList<int>>("expected"); // links, skipped, busiest host
        // The five entries hold four links, as e1 and e2 are one. The link checked yesterday is
        // skipped, the one checked 30 days ago is not, which leaves 3. Two of those are on
        // a.example: the user name and the port do not make another host.
        QTest::newRow("every row, the fresh left out") << QList<int>() << true << QList<int>{3, 1, 2};
        // Nothing is skipped, so all four links count, three of them on a.example.
        QTest::newRow("every row, all again") << QList<int>() << false << QList<int>{4, 0, 3};
        // Row 1 is the link on a.example and row 3 the one on b.example, so each host has a single
        // link. The 30 days since the latter's check are past the limit.
        QTest::newRow("two rows of two hosts") << QList<int>{1, 3} << true << QList<int>{2, 0, 1};
        // Both rows write the same link, so it is asked for once.
        QTest::newRow("one link twice") << QList<int>{0, 1} << true << QList<int>{1, 0, 1};
    }

    void checkScope()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, skipFresh);
        QFETCH(QList<int>, expected);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QList<Entry> entries{
            makeEntry("e1", "One", std::nullopt, {}, "https://a.example/1"),
            makeEntry("e2", "One again", std::nullopt, {}, "HTTPS://A.example/1"),
            makeEntry("e3", "Two", std::nullopt, {}, "https://a.example/2"),
            makeEntry("e4", "Other site", std::nullopt, {}, "https://b.example/1"),
            makeEntry("e5", "Other port", std::nullopt, {}, "https://user@a.example:8443/3"),
        };
        const LinkHealthIndex index(entries,
                                    {checkResult("https://a.example/2", StoredLinkClass::Ok, now.addDays(-1)),
                                     checkResult("https://b.example/1", StoredLinkClass::Ok, now.addDays(-30))});
        // A null pointer stands for the whole list, which is different from an empty list of rows.
        // An invalid time switches the skipping off; otherwise links checked within the last seven
        // days are left out.
        const LinkHealthIndex::CheckScope scope
            = index.checkScopeOf(rows.isEmpty() ? nullptr : &rows, skipFresh ? now.addDays(-7) : QDateTime());
        QCOMPARE((QList<int>{scope.links, scope.skipped, scope.busiestHost}), expected);
    }

    // Results of a check under way are taken into a copy of the index: every entry of the link
    // moves to its group; the index they were taken into stays as it was.
    void newerResultsTakenIn()
    {
        const QList<Entry> entries{
            makeEntry("e1", "One", std::nullopt, {}, "https://a.example/1"),
            makeEntry("e2", "One again", std::nullopt, {}, "HTTPS://A.example/1"),
            makeEntry("e3", "Two", std::nullopt, {}, "https://a.example/2"),
        };
        const LinkHealthIndex before(entries, {});
        // The second result belongs to no entry of the list and must not change any group.
        const LinkHealthIndex after = before.withResults(
            {checkResult("https://a.example/1", StoredLinkClass::Gone, QDateTime::currentDateTimeUtc()),
             checkResult("https://elsewhere.example/", StoredLinkClass::Ok, QDateTime::currentDateTimeUtc())});
        // The copy still counts as made for the same list, so a model holding that list would
        // accept it.
        QVERIFY(after.isFor(entries));
        // Rows 0 and 1 are broken and come first, row 2 has not been checked and follows.
        QCOMPARE(after.viewRows(), (QList<int>{0, 1, 2}));
        QCOMPARE(after.groupOf(0), LinkHealthIndex::Group::Broken);
        QCOMPARE(after.groupOf(1), LinkHealthIndex::Group::Broken);
        QCOMPARE(after.groupOf(2), LinkHealthIndex::Group::NotChecked);
        // The index the results were taken into has not changed, so whoever still holds it sees a
        // steady state.
        QCOMPARE(before.groupOf(1), LinkHealthIndex::Group::NotChecked);
        const LinkHealthIndex fine = after.withResults(
            {checkResult("https://a.example/2", StoredLinkClass::Ok, QDateTime::currentDateTimeUtc())});
        // Row 2 is now fine and leaves the view. Rows 0 and 1 stay, so a second round adds to the
        // results of the first.
        QCOMPARE(fine.viewRows(), (QList<int>{0, 1}));
    }

    // Days are counted on the local calendar, not in periods of 24 hours; a week or more
    // back gives the date.
    void linkCheckedWhen_data()
    {
        QTest::addColumn<QDateTime>("checkedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        // Made without a time zone and so in local time, which is what the calendar days are
        // counted in.
        const auto local = [](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2026, month, day), QTime(hour, minute));
        };
        QTest::newRow("earlier today, the time in 24 hours")
            << local(3, 9, 9, 5) << local(3, 9, 18, 0) << "Checked today at 09:05";
        // Just 20 minutes apart, but on two calendar days.
        QTest::newRow("twenty minutes before, across midnight")
            << local(3, 8, 23, 50) << local(3, 9, 0, 10) << "Checked yesterday";
        // 46 and a half hours lie between them, and it is still one calendar day back.
        QTest::newRow("yesterday morning, more than a day before")
            << local(3, 8, 0, 30) << local(3, 9, 23, 0) << "Checked yesterday";
        // Little more than 24 hours, yet two midnights have passed.
        QTest::newRow("two calendar days, barely a day before")
            << local(3, 7, 23, 59) << local(3, 9, 0, 10) << "Checked 2 days ago";
        QTest::newRow("six days, across the new year")
            << QDateTime(QDate(2025, 12, 31), QTime(20, 0)) << local(1, 6, 8, 0) << "Checked 6 days ago";
        // Six and a half days by the clock, but seven on the calendar, which is where the wording
        // changes to the date.
        QTest::newRow("seven days, less than a week of hours")
            << local(3, 2, 20, 0) << local(3, 9, 8, 0) << "Checked on 2 March 2026";
        // The check lies ten minutes in the future and on the next day. The day difference is
        // negative, and this must read as today.
        QTest::newRow("later than now, a clock ahead across midnight")
            << local(3, 10, 0, 5) << local(3, 9, 23, 55) << "Checked today at 00:05";
        // An invalid time stands for a link that was not checked.
        QTest::newRow("never") << QDateTime() << local(3, 9, 12, 0) << "Never checked";
    }
    void linkCheckedWhen()
    {
        QFETCH(QDateTime, checkedAt);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        // The namespace is written out because the test function has the same name and would hide
        // the free function.
        QCOMPARE(lorvan::linkCheckedWhen(checkedAt, now), expected);
    }

    // What the cards and the actions read of the results: the heading of each card's group in
    // the view only, when each link was checked, how many picked links moved, and the entries
    // a job over those shown gets; nothing of the results before those of the very list shown.
    void linkHealthRolesAndPicks()
    {
        // Fixed and years back, so the model, which compares with the present time, gives a date
        // and not a count of days whenever the test runs.
        const QDateTime longAgo(QDate(2020, 3, 2), QTime(8, 0));
        const QList<StoredLinkHealth> results{
            checkResult("https://moved.example/", StoredLinkClass::Moved, longAgo),
            checkResult("https://fine.example/", StoredLinkClass::Ok, longAgo),
            checkResult("https://gone.example/", StoredLinkClass::Gone, longAgo),
            checkResult("https://also-moved.example/", StoredLinkClass::Moved, longAgo),
        };
        const QList<Entry> entries{
            makeEntry("moved", "Moved", std::nullopt, {}, "https://moved.example/"),
            makeEntry("fine", "Fine", std::nullopt, {}, "https://fine.example/"),
            makeEntry("gone", "Gone", std::nullopt, {}, "https://gone.example/"),
            makeEntry("also-moved", "Also moved", std::nullopt, {}, "https://also-moved.example/"),
            makeEntry("never", "Never", std::nullopt, {}, "https://never.example/"),
        };
        EntryFilterModel model;
        model.setEntries(entries);
        GridSelection selection;
        selection.setModel(&model);
        const auto at = [&](int row, EntryFilterModel::Role role) { return model.index(row).data(role).toString(); };
        // Read through the property system by name, as QML does, so the declaration of the
        // property is tested too.
        const auto known = [&] { return model.property("linkHealthKnown").toBool(); };
        QSignalSpy knownChanges(&model, &EntryFilterModel::linkHealthKnownChanged);

        QVERIFY(!known());
        QCOMPARE(at(0, EntryFilterModel::LinkCheckedWhenRole), QString());
        selection.selectAll();
        // Two of the picked links have moved according to the results, but the model has not been
        // given any yet.
        QCOMPARE(model.movedCountOf(&selection), 0);
        model.setLinkHealth(LinkHealthIndex(QList<Entry>(entries.cbegin(), entries.cend()), results));
        // An index for an equal list with storage of its own is refused, so nothing becomes known.
        QVERIFY(!known());

        model.setLinkHealth(LinkHealthIndex(model.entries(), results));
        QVERIFY(known());
        // Asks that the change is announced, not how often.
        QVERIFY(!knownChanges.isEmpty());
        QCOMPARE(at(0, EntryFilterModel::LinkCheckedWhenRole), QStringLiteral("Checked on 2 March 2020"));
        QCOMPARE(at(4, EntryFilterModel::LinkCheckedWhenRole), QStringLiteral("Never checked"));
        // Headings belong to the Link health view; outside it they stay empty although the groups
        // are known by now.
        for (int row = 0; row < model.count(); ++row)
            QCOMPARE(at(row, EntryFilterModel::LinkHealthHeadingRole), QString());
        QCOMPARE(model.movedCountOf(&selection), 2);
        // No selection at all counts like an empty one.
        QCOMPARE(model.movedCountOf(nullptr), 0);
        QCOMPARE(idsOf(model.shownEntries()), QStringList({"moved", "fine", "gone", "also-moved", "never"}));

        model.setLinkHealthOnly(true);
        // "fine" is not part of the view, so each row from here on has another entry than in the
        // list.
        QCOMPARE(shownIds(model), QStringList({"gone", "moved", "also-moved", "never"}));
        QStringList headings;
        for (int row = 0; row < model.count(); ++row)
            headings.append(at(row, EntryFilterModel::LinkHealthHeadingRole));
        // The heading is given on each card of a group, not just the first, so "Moved" comes
        // twice.
        QCOMPARE(headings, QStringList({"Broken", "Moved", "Moved", "Not checked"}));
        // The picks are rows of the view, not of the list.
        selection.clear();
        selection.toggle(0);
        // Row 0 of the view is "gone". Taken as a row of the list it would be "moved" and give 1.
        QCOMPARE(model.movedCountOf(&selection), 0);
        selection.toggle(2);
        // Row 2 of the view is "also-moved", which makes the one.
        QCOMPARE(model.movedCountOf(&selection), 1);
        model.setSearchText(QStringLiteral("e"));
        // Each of the four names has an "e", so nothing drops out and the order must remain that
        // of the view.
        QCOMPARE(idsOf(model.shownEntries()), QStringList({"gone", "moved", "also-moved", "never"}));
        model.setSearchText(QStringLiteral("moved"));
        QCOMPARE(idsOf(model.shownEntries()), QStringList({"moved", "also-moved"}));

        // A new list is not known until its own results come.
        knownChanges.clear();
        model.setLinkHealthOnly(false);
        model.setSearchText(QString());
        // A shorter list, whose first entry had a result before; that result must not show
        // through.
        model.setEntries(entries.mid(0, 2));
        QVERIFY(!known());
        QVERIFY(!knownChanges.isEmpty());
        QCOMPARE(at(0, EntryFilterModel::LinkCheckedWhenRole), QString());
        selection.selectAll();
        // Picks a link that was known as moved a moment ago and still counts none, as the index
        // went with the old list.
        QCOMPARE(model.movedCountOf(&selection), 0);
    }

    // The Duplicates and Link health views exclude each other. Whoever follows either switch
    // hears of it once the rows are those of the new view; a view that leaves the rows as
    // they were still brings or takes away its headings.
    void oneViewAtATime()
    {
        EntryFilterModel model;
        // a1 and a2 share a URL, so each view has rows of its own: a1 and a2 for the duplicates,
        // the broken link followed by the two unchecked ones for link health.
        model.setEntries({
            makeEntry("a1", "A1", std::nullopt, {}, "https://a.example/"),
            makeEntry("gone", "Gone", std::nullopt, {}, "https://gone.example/"),
            makeEntry("a2", "A2", std::nullopt, {}, "https://A.example"),
        });
        model.setLinkHealth(LinkHealthIndex(
            model.entries(),
            {checkResult("https://gone.example/", StoredLinkClass::Gone, QDateTime::currentDateTime())}));
        QStringList heard;
        // Writes down, at the moment of the signal, both switches and the rows shown. A signal
        // sent before the rows were rebuilt would leave the old ids in the text.
        const auto hear = [&](const char *name) {
            heard.append(QStringLiteral("%1 duplicates=%2 health=%3: %4")
                             .arg(QString::fromUtf8(name))
                             .arg(model.duplicatesOnly())
                             .arg(model.linkHealthOnly())
                             .arg(shownIds(model).join(u' ')));
        };
        connect(&model, &EntryFilterModel::duplicatesOnlyChanged, this, [&] { hear("duplicates"); });
        connect(&model, &EntryFilterModel::linkHealthOnlyChanged, this, [&] { hear("health"); });

        // What was heard of one switch, in no particular order.
        const auto step = [&](auto change) {
            heard.clear();
            change();
            // Turning one view on can switch the other off, which sends two signals. Sorting makes
            // the comparison independent of which comes first.
            heard.sort();
            return heard.join(QStringLiteral(" + "));
        };
        QStringList duplicatesSteps, healthSteps;
        // The six steps go: duplicates on, health on, duplicates on, duplicates off, health on,
        // health off. The second and third change from one view straight to the other, so they are
        // the ones that must be heard twice.
        duplicatesSteps << step([&] { model.setDuplicatesOnly(true); });
        healthSteps << step([&] { model.setLinkHealthOnly(true); });
        duplicatesSteps << step([&] { model.setDuplicatesOnly(true); });
        duplicatesSteps << step([&] { model.setDuplicatesOnly(false); });
        healthSteps << step([&] { model.setLinkHealthOnly(true); });
        healthSteps << step([&] { model.setLinkHealthOnly(false); });
        // Only the first of these steps comes out of the other view, and both of its signals
        // already show the rows of the new one.
        QCOMPARE(healthSteps,
                 QStringList({
                     "duplicates duplicates=0 health=1: gone a1 a2 + "
                     "health duplicates=0 health=1: gone a1 a2",
                     "health duplicates=0 health=1: gone a1 a2",
                     "health duplicates=0 health=0: a1 gone a2",
                 }));
        // The second step leaves the health view; the last returns to the whole list in its own
        // order.
        QCOMPARE(duplicatesSteps,
                 QStringList({
                     "duplicates duplicates=1 health=0: a1 a2",
                     "duplicates duplicates=1 health=0: a1 a2 + "
                     "health duplicates=1 health=0: a1 a2",
                     "duplicates duplicates=0 health=0: a1 gone a2",
                 }));
        QCOMPARE(shownIds(model), QStringList({"a1", "gone", "a2"}));

        // Every link unchecked, in the list's order: the view shows the same rows, headed.
        EntryFilterModel unchecked;
        unchecked.setEntries({
            makeEntry("x", "X", std::nullopt, {}, "https://x.example/"),
            makeEntry("y", "Y", std::nullopt, {}, "https://y.example/"),
        });
        // An index without results is still valid for the list, so the entries count as unchecked
        // and not as unknown.
        unchecked.setLinkHealth(LinkHealthIndex(unchecked.entries(), {}));
        QSignalSpy changed(&unchecked, &QAbstractItemModel::dataChanged);
        // The last dataChanged has to span both rows and name the heading role. The ids are the
        // same before and after, so without this signal a view would keep its old headings.
        const auto headingChanged = [&] {
            return !changed.isEmpty() && changed.last().at(0).toModelIndex().row() == 0
                && changed.last().at(1).toModelIndex().row() == 1
                && changed.last().at(2).value<QList<int>>().contains(EntryFilterModel::LinkHealthHeadingRole);
        };
        unchecked.setLinkHealthOnly(true);
        QCOMPARE(shownIds(unchecked), QStringList({"x", "y"}));
        QVERIFY(headingChanged());
        QCOMPARE(unchecked.index(1).data(EntryFilterModel::LinkHealthHeadingRole).toString(),
                 QStringLiteral("Not checked"));
        changed.clear();
        unchecked.setLinkHealthOnly(false);
        QVERIFY(headingChanged());
        // The second row was headed in the view and has no heading once it is left.
        QCOMPARE(unchecked.index(1).data(EntryFilterModel::LinkHealthHeadingRole).toString(), QString());
    }

    // In the duplicates view each URL's entries start a grid row of their own, so that a
    // heading can name the URL; the keyboard moves between the rows as they are drawn.
    void duplicateGroupsStartRowsOfTheirOwn()
    {
        EntryFilterModel entries;
        entries.setEntries({
            makeEntry("a1", "A1", std::nullopt, {}, "https://a.example/"),
            makeEntry("b1", "B1", std::nullopt, {}, "https://b.example/"),
            makeEntry("a2", "A2", std::nullopt, {}, "https://A.example"),
            makeEntry("b2", "B2", std::nullopt, {}, "https://b.example/"),
            makeEntry("a3", "A3", std::nullopt, {}, "https://a.example:443/"),
        });
        GridRowModel rows;
        // Checks the rules of the item model interface on each signal the row model sends, so the
        // changes below are tested beyond the values compared.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setColumns(2);
        // The role is given by name and is looked up in the source model, whose entries with the
        // same value belong to one group.
        rows.setGroupRole(QStringLiteral("duplicateGroup"));
        rows.setSourceModel(&entries);
        entries.setDuplicatesOnly(true);
        QCOMPARE(shownIds(entries), QStringList({"a1", "a2", "a3", "b1", "b2"}));
        // Three entries of one URL take two rows of two columns, and the two of the other URL take
        // the third.
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.sourceRowsOf(0), QList<int>({0, 1}));
        // a3 stands alone: the free place beside it is not filled with b1, which would belong
        // under another heading.
        QCOMPARE(rows.sourceRowsOf(1), QList<int>({2}));
        QCOMPARE(rows.sourceRowsOf(2), QList<int>({3, 4}));
        const auto startsGroup = [&](int row) { return rows.index(row).data(GridRowModel::StartsGroupRole).toBool(); };
        QVERIFY(startsGroup(0));
        QVERIFY(!startsGroup(1));
        QVERIFY(startsGroup(2));
        // b1 would be in row 1 if the cards were simply counted off in pairs.
        QCOMPARE(rows.rowOfSource(3), 2);
        QCOMPARE(rows.columnOfSource(4), 1);
        // Down from the second card of a full row onto the short last row of its group lands on
        // that row's card; down again enters the next group at its first card.
        QCOMPARE(movedFocus(1, rows.layout(), 4, GridMove::Down), 2);
        QCOMPARE(movedFocus(2, rows.layout(), 4, GridMove::Down), 3);
        // From the second column up to a row with a single card, so the focus goes to that card.
        QCOMPARE(movedFocus(4, rows.layout(), 4, GridMove::Up), 2);

        // Out of the duplicates view the rows are plain again.
        entries.setDuplicatesOnly(false);
        // Five cards in two columns also make three rows, so the number alone would not show the
        // change; the contents of row 1 do.
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.sourceRowsOf(1), QList<int>({2, 3}));
        QVERIFY(!startsGroup(1));
    }

    void rolesShowTheRecord()
    {
        EntryFilterModel model;
        model.setEntries(sampleEntries());
        const QModelIndex first = model.index(0);
        QCOMPARE(first.data(EntryFilterModel::NameRole).toString(), QStringLiteral("Gardentips"));
        // Missing notes read as empty text through the role; the difference is kept in the record
        // itself, which is checked further down.
        QCOMPARE(first.data(EntryFilterModel::NotesRole).toString(), QString());
        QCOMPARE(first.data(EntryFilterModel::TagCountRole).toInt(), 1);
        QCOMPARE(model.index(3).data(EntryFilterModel::TagCountRole).toInt(), 3);
        QCOMPARE(model.index(2).data(EntryFilterModel::UrlRole).toString(),
                 QStringLiteral("https://tips.example/tips"));
        QCOMPARE(model.index(1).data(EntryFilterModel::NotesRole).toString(),
                 QStringLiteral("Soup and TiPs for bread"));

        // Leaves e3 as the only row, so entryAt and entry must count the rows shown and not those
        // of the list.
        model.setSearchText(QStringLiteral("only"));
        QCOMPARE(model.entryAt(0).id, QStringLiteral("e3"));
        const Entry shown = model.entry(0);
        QCOMPARE(shown.name, QStringLiteral("URL only"));
        QCOMPARE(shown.notes, QStringLiteral("nothing here"));
        QCOMPARE(shown.tags.size(), 1);
        QCOMPARE(shown.tags.first().name, QStringLiteral("home"));
        QCOMPARE(model.index(0).data(EntryFilterModel::EntryRole).value<Entry>().tags, shown.tags);

        model.setSearchText(QStringLiteral("garden"));
        QVERIFY(!model.entry(0).notes.has_value()); // no notes, unlike empty notes
        // A row out of range gives a blank entry instead of failing.
        QVERIFY(model.entry(5).id.isEmpty());
        // QML delegates bind to roles by these names, so renaming one breaks them without an error
        // at compile time.
        QCOMPARE(model.roleNames().value(EntryFilterModel::TagCountRole), QByteArray("tagCount"));
    }

    void rowsGroupCells()
    {
        EntryFilterModel entries;
        entries.setEntries(sampleEntries());
        GridRowModel rows;
        rows.setColumns(4);
        rows.setSourceModel(&entries);
        // Six entries in four columns: a full row and one of two cells.
        QCOMPARE(rows.rowCount(), 2);
        const auto cellsOf = [&](int row) { return rows.index(row).data(GridRowModel::CellsRole).toList(); };
        QCOMPARE(cellsOf(0).size(), 4);
        QCOMPARE(cellsOf(1).size(), 2);
        const QVariantMap cell = cellsOf(1).at(1).toMap();
        // The index in a cell is the row in the source model, counted through all rows: 1 * 4 + 1
        // = 5.
        QCOMPARE(cell.value("index").toInt(), 5);
        QCOMPARE(cell.value("name").toString(), QStringLiteral("x"));
        QCOMPARE(cell.value("tagCount").toInt(), 0);

        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        rows.setColumns(2);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.sourceRowsOf(2), QList<int>({4, 5}));

        // A new filter result keeps the rows that stay (their cells change) and drops the rest.
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        entries.setSearchText(QStringLiteral("TIPS"));
        QCOMPARE(rows.rowCount(), 1);
        // Two entries are left and fill one row, e1 followed by e2.
        QCOMPARE(cellsOf(0).at(1).toMap().value("id").toString(), QStringLiteral("e2"));
        // The one reset came from the change of columns; the filter added none. A reset would make
        // a view build its delegates anew and lose its position.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(removed.count(), 1);
        // The arguments are the parent, the first and the last row, so rows 1 and 2 go in a single
        // step.
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(removed.first().at(2).toInt(), 2);
        QCOMPARE(changed.count(), 1);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        entries.setSearchText(QString());
        QCOMPARE(rows.rowCount(), 3);
        // The two rows come back together as well, in one insertion.
        QCOMPARE(inserted.count(), 1);

        rows.setColumns(0); // never fewer than one column
        QCOMPARE(rows.columns(), 1);
        // With a single column each of the six entries has its own row.
        QCOMPARE(rows.rowCount(), 6);

        entries.setEntries({});
        QCOMPARE(rows.rowCount(), 0);
    }
};

// No window system is needed, as models and selection are tested without a view; a core
// application is enough.
QTEST_GUILESS_MAIN(EntryFilterModelTest)
#include "EntryFilterModelTest.moc"
