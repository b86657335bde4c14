// Every list model of the screens under QAbstractItemModelTester, which checks on each signal
// that the model's answers agree with what it announced (row counts, indexes, data of every
// role, the begin/end pairs of resets, insertions and removals). Each model is driven through
// what the screens do to it: new lists, lists that narrow and widen, changed filters and
// selections, and a grid of changing width over a changing source.

#include "EntryFilterModel.h"
#include "GridRowModel.h"
#include "TagListModel.h"
#include "TagOptionsModel.h"
#include "TagSelection.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace lorvan;

namespace {

const Tag kWork{QStringLiteral("t1"), QStringLiteral("work")};
const Tag kHome{QStringLiteral("t2"), QStringLiteral("home")};
const Tag kRead{QStringLiteral("t3"), QStringLiteral("read")};

Entry makeEntry(int number, QList<Tag> tags)
{
    const QString id = QStringLiteral("e%1").arg(number);
    return Entry{
        id, QStringLiteral("entry %1 %2").arg(number).arg(number % 3 ? QStringLiteral("tips") : QStringLiteral("news")),
        QStringLiteral("https://example.org/%1").arg(number),
        number % 2 ? std::optional<QString>(QStringLiteral("notes %1").arg(number)) : std::nullopt, std::move(tags)};
}

QList<Entry> entries(int count)
{
    QList<Entry> list;
    for (int i = 0; i < count; ++i)
        list.append(makeEntry(i, i % 2 ? QList<Tag>{kWork} : QList<Tag>{kHome, kRead}));
    return list;
}

// The tester fails the running test function on the first disagreement.
std::unique_ptr<QAbstractItemModelTester> watch(QAbstractItemModel *model)
{
    return std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

} // namespace

class ListModelTesterTest : public QObject {
    Q_OBJECT

private slots:
    void entryFilterModel();
    void gridRowModelOverFilteredEntries();
    void tagListModel();
    void tagOptionsModel();
};

void ListModelTesterTest::entryFilterModel()
{
    EntryFilterModel model;
    const auto tester = watch(&model);
    model.setEntries(entries(40));
    model.setSearchText(QStringLiteral("tips")); // narrows
    model.setSearchText(QStringLiteral("tip"));  // widens
    model.setTagIds({kWork.id});
    model.setTagIds({kWork.id, kRead.id}); // nothing has both
    QCOMPARE(model.rowCount(), 0);
    model.setTagIds({});
    model.setEntries(entries(7)); // a shorter list under the same filter
    model.setEntries(entries(60));
    model.setSearchText(QString());
    model.setEntries({});
    QCOMPARE(model.rowCount(), 0);
    model.setEntries(entries(3));
    QCOMPARE(model.rowCount(), 3);
}

void ListModelTesterTest::gridRowModelOverFilteredEntries()
{
    EntryFilterModel source;
    GridRowModel grid;
    const auto sourceTester = watch(&source);
    const auto gridTester = watch(&grid);
    grid.setColumns(3);
    grid.setSourceModel(&source);
    source.setEntries(entries(10));
    QCOMPARE(grid.rowCount(), 4);
    source.setSearchText(QStringLiteral("news")); // rows removed
    source.setSearchText(QString());              // rows inserted
    grid.setColumns(2);
    QCOMPARE(grid.rowCount(), 5);
    source.setEntries(entries(11)); // same rows, one more
    source.setTagIds({kWork.id});
    grid.setSourceModel(nullptr);
    QCOMPARE(grid.rowCount(), 0);
    grid.setSourceModel(&source);
    {
        EntryFilterModel goingAway;
        goingAway.setEntries(entries(5));
        grid.setSourceModel(&goingAway);
        QCOMPARE(grid.rowCount(), 3);
    }
    QCOMPARE(grid.rowCount(), 0);
}

void ListModelTesterTest::tagListModel()
{
    TagListModel model;
    const auto tester = watch(&model);
    model.setTags({kWork, kHome});
    QCOMPARE(model.rowCount(), 2);
    model.setTags({kWork, kHome});                                         // the same: nothing changes
    model.setTags({kWork, Tag{kHome.id, QStringLiteral("house")}, kRead}); // renamed and added
    QCOMPARE(model.index(1, 0).data(TagListModel::NameRole).toString(), QStringLiteral("house"));
    model.setTags({Tag{QStringLiteral("t7"), QStringLiteral("seven")}});
    QCOMPARE(model.rowCount(), 1);
    model.setTags({});
    QCOMPARE(model.rowCount(), 0);

    // Only the tags no entry carries, following new tags and new entries.
    const Tag spare{QStringLiteral("t8"), QStringLiteral("spare")};
    QSignalSpy counts(&model, &TagListModel::countChanged);
    model.setTags({kWork, kHome, kRead, spare});
    model.setEntries(entries(4)); // carry work, home and read
    model.setUnusedOnly(true);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.tagAt(0).name, QStringLiteral("spare"));
    model.setEntries({makeEntry(1, {kWork})});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 0).data(TagListModel::NameRole).toString(), QStringLiteral("home"));
    model.setTags({kWork, spare});
    QCOMPARE(model.rowCount(), 1);
    model.setUnusedOnly(false);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(counts.count(), 5);
}

void ListModelTesterTest::tagOptionsModel()
{
    TagOptionsModel model;
    TagSelection selection;
    const auto tester = watch(&model);
    model.setOptions({kWork, kHome, kRead});
    model.setSelection(&selection);
    model.toggle(1);
    QVERIFY(model.index(1, 0).data(TagOptionsModel::CheckedRole).toBool());
    selection.setTags({kRead});
    QVERIFY(model.index(2, 0).data(TagOptionsModel::CheckedRole).toBool());
    QVERIFY(!model.index(1, 0).data(TagOptionsModel::CheckedRole).toBool());
    model.setFilterText(QStringLiteral("O")); // work, home
    QCOMPARE(model.rowCount(), 2);
    model.toggle(1);
    QVERIFY(model.index(1, 0).data(TagOptionsModel::CheckedRole).toBool());
    model.setFilterText(QStringLiteral("or")); // narrows
    model.offerOnlyCarriedBy(entries(5));      // carried: work, home, read
    model.setFilterText(QString());            // widens
    QCOMPARE(model.rowCount(), 3);
    model.offerOnlyCarriedBy({makeEntry(1, {kRead})});
    QCOMPARE(model.rowCount(), 1);
    model.offerAll();
    model.setOptions({kRead});
    model.setSelection(nullptr);
    QVERIFY(!model.index(0, 0).data(TagOptionsModel::CheckedRole).toBool());
    model.setOptions({});
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(ListModelTesterTest)
#include "ListModelTesterTest.moc"
