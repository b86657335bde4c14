// What the preview of an import says about each link, before anything is sent.
#include "transfer/ImportPlan.h"

#include <QTest>

using namespace lorvan;

Q_DECLARE_METATYPE(lorvan::LinkDecision)

namespace {

BookmarkLink link(const QString &name, const QString &url, QStringList tags = {}, QList<BookmarkFolder> folders = {})
{
    return BookmarkLink{name, url, QStringLiteral("notes of ") + name, tags, folders, {}};
}

const QList<Entry> collection = {
    Entry{QStringLiteral("e1"), QStringLiteral("Kept"), QStringLiteral("https://kept.example/a"), std::nullopt, {}},
    Entry{QStringLiteral("e2"), QStringLiteral("Home"), QStringLiteral("https://home.example"), std::nullopt, {}},
};
const QList<Tag> tags = {Tag{QStringLiteral("t1"), QStringLiteral("news")}};

} // namespace

class ImportPlanTest : public QObject {
    Q_OBJECT

private slots:
    void decidesEachLink_data();
    void decidesEachLink();
    void dropsFragmentsOnlyWhenAsked();
    void namesTheTagsToCreate();
    void turnsFolderNamesIntoTagsOnlyWhenAsked();
};

void ImportPlanTest::decidesEachLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<LinkDecision>("decision");
    QTest::addColumn<QString>("reason");
    QTest::newRow("new") << "https://new.example/" << LinkDecision::New << "";
    QTest::newRow("blanks around a new one") << "  https://new.example/  " << LinkDecision::New << "";
    QTest::newRow("in the collection") << "https://kept.example/a" << LinkDecision::Duplicate
                                       << "Already in the collection as \"Kept\".";
    QTest::newRow("in the collection, other case and port")
        << "HTTPS://Kept.Example:443/a" << LinkDecision::Duplicate << "Already in the collection as \"Kept\".";
    QTest::newRow("in the collection, empty path")
        << "https://home.example/" << LinkDecision::Duplicate << "Already in the collection as \"Home\".";
    QTest::newRow("path case differs") << "https://kept.example/A" << LinkDecision::New << "";
    QTest::newRow("query differs") << "https://kept.example/a?x" << LinkDecision::New << "";
    QTest::newRow("earlier in the file") << "https://first.example" << LinkDecision::Duplicate
                                         << "Appears earlier in the file as \"First\".";
    QTest::newRow("javascript") << "javascript:alert(1)" << LinkDecision::Refused << "Not a web address (javascript:).";
    QTest::newRow("place") << "place:type=6" << LinkDecision::Refused << "Not a web address (place:).";
    QTest::newRow("data") << "data:text/html,hi" << LinkDecision::Refused << "Not a web address (data:).";
    QTest::newRow("no scheme") << "example.org/page" << LinkDecision::Refused << "Not a web address.";
    QTest::newRow("empty") << "" << LinkDecision::Refused << "It has no address.";
    QTest::newRow("fragment") << "https://new.example/#top" << LinkDecision::Refused
                              << "Its address has a #fragment, which the entry form does not accept.";
    QTest::newRow("blank inside") << "https://new.example/a b" << LinkDecision::Refused
                                  << "Its address is not a valid URL.";
    QTest::newRow("non-ASCII letter") << "https://café.example/" << LinkDecision::Refused
                                      << "Its address is not a valid URL.";
}

void ImportPlanTest::decidesEachLink()
{
    QFETCH(QString, url);
    QFETCH(LinkDecision, decision);
    QFETCH(QString, reason);
    const QList<BookmarkLink> links = {link(QStringLiteral("First"), QStringLiteral("https://first.example/")),
                                       link(QStringLiteral("Tested"), url)};
    const ImportPlan plan = planImport(links, collection, tags, {});
    QCOMPARE(plan.links.size(), 2);
    QCOMPARE(plan.links[0].decision, LinkDecision::New);
    const PlannedLink &planned = plan.links[1];
    QCOMPARE(planned.decision, decision);
    QCOMPARE(planned.reason, reason);
    QCOMPARE(planned.name, QStringLiteral("Tested"));
    QCOMPARE(planned.notes, QStringLiteral("notes of Tested"));
    QCOMPARE(plan.count(decision), decision == LinkDecision::New ? 2 : 1);
}

void ImportPlanTest::dropsFragmentsOnlyWhenAsked()
{
    const QList<BookmarkLink> links = {link(QString(), QStringLiteral("https://a.example/p#top")),
                                       link(QStringLiteral("Kept"), QStringLiteral("https://kept.example/a#x"))};
    const ImportPlan kept = planImport(links, collection, tags, {});
    QCOMPARE(kept.count(LinkDecision::Refused), 2);
    QCOMPARE(kept.links[0].name, QStringLiteral("https://a.example/p#top"));

    const ImportPlan dropped = planImport(links, collection, tags, ImportOptions{false, true});
    QCOMPARE(dropped.links[0].decision, LinkDecision::New);
    QCOMPARE(dropped.links[0].url, QStringLiteral("https://a.example/p"));
    QCOMPARE(dropped.links[0].name, QStringLiteral("https://a.example/p"));
    // Without its fragment the second one is the entry already there.
    QCOMPARE(dropped.links[1].decision, LinkDecision::Duplicate);
}

void ImportPlanTest::namesTheTagsToCreate()
{
    const QList<BookmarkLink> links = {
        link(QStringLiteral("A"), QStringLiteral("https://a.example/"), {QStringLiteral("news"), QStringLiteral("Go")}),
        link(QStringLiteral("B"), QStringLiteral("https://b.example/"), {QStringLiteral("go"), QStringLiteral("Go")}),
        // Tags of links that are not imported are not created.
        link(QStringLiteral("C"), QStringLiteral("https://kept.example/a"), {QStringLiteral("dup-only")}),
        link(QStringLiteral("D"), QStringLiteral("javascript:x"), {QStringLiteral("refused-only")}),
    };
    const ImportPlan plan = planImport(links, collection, tags, {});
    QCOMPARE(plan.tagsToCreate, (QStringList{QStringLiteral("Go"), QStringLiteral("go")}));
    QCOMPARE(plan.links[1].tags, (QStringList{QStringLiteral("go"), QStringLiteral("Go")}));
}

void ImportPlanTest::turnsFolderNamesIntoTagsOnlyWhenAsked()
{
    const QList<BookmarkFolder> folders
        = {{QStringLiteral("Bookmarks bar"), true}, {QStringLiteral(" Work "), false}, {QStringLiteral("news"), false}};
    const QList<BookmarkLink> links
        = {link(QStringLiteral("A"), QStringLiteral("https://a.example/"), {QStringLiteral("x")}, folders)};
    const ImportPlan without = planImport(links, collection, tags, {});
    QCOMPARE(without.links[0].tags, QStringList{QStringLiteral("x")});
    QCOMPARE(without.tagsToCreate, QStringList{QStringLiteral("x")});

    const ImportPlan with = planImport(links, collection, tags, ImportOptions{true, false});
    QCOMPARE(with.links[0].tags, (QStringList{QStringLiteral("x"), QStringLiteral("Work"), QStringLiteral("news")}));
    QCOMPARE(with.tagsToCreate, (QStringList{QStringLiteral("x"), QStringLiteral("Work")}));
}

QTEST_GUILESS_MAIN(ImportPlanTest)
#include "ImportPlanTest.moc"
