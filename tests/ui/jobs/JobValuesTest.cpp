// The job's report and the import preview as the screens read them: typed values whose
// properties and lists JavaScript reads directly, and when a report counts as complete.

#include "ImportPreviewValue.h"
#include "JobReportValue.h"
#include "transfer/ImportPlan.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QQmlEngine>
#include <QTest>

using namespace lorvan;

// Builds job reports and an import plan by hand, without server or window, and checks what
// JobReportValue and ImportPreviewValue give to a script. A value goes into a QVariant, then into
// a function run by a QQmlEngine, and comes back as one joined string, so a single comparison
// covers many properties. Both report tests get their reports from reportOf, and completeness is
// also asked directly in C++, row by row. JobEnd is declared as a metatype here so that it can be
// a column of test data.
Q_DECLARE_METATYPE(JobEnd)

namespace {

// Runs `function` on the value in a QML engine, as a binding of a screen would read it.
QString readInQml(QQmlEngine &engine, const QVariant &value, const QString &function)
{
    // Each script is a function in parentheses, so evaluating it yields the function itself, which
    // is then called with the converted value as its one argument.
    QJSValue result = engine.evaluate(function).call({engine.toScriptValue(value)});
    // A script that throws comes back as text, so the failed comparison shows the script's own
    // message.
    if (result.isError())
        return QStringLiteral("error: ") + result.toString();
    return result.toString();
}

// Items are numbered from 1 in the order given, so the third outcome becomes "Link 3" at ".../3"
// with "reason 3". A done item still uses up its number but has an empty reason.
JobReport reportOf(const QList<ReportOutcome> &outcomes, JobEnd end)
{
    // This word is the one the scripts read back as doneWord.
    JobReport report(QStringLiteral("created"));
    int number = 0;
    for (ReportOutcome outcome : outcomes) {
        ++number;
        report.add(outcome, QStringLiteral("Link %1").arg(number), QStringLiteral("https://example.org/%1").arg(number),
                   outcome == ReportOutcome::Done ? QString() : QStringLiteral("reason %1").arg(number));
    }
    report.setEnd(end);
    return report;
}

} // namespace

class JobValuesTest : public QObject {
    Q_OBJECT

private slots:
    void reportReadsInQml()
    {
        QQmlEngine engine;
        // One item each of four outcomes and none refused, which gives total 4 and the counts 1,
        // 1, 0, 1, 1. The item list below holds 3, starting at Link 2, because Link 1 was done. Of
        // those only the failed one is marked as a fault.
        const JobReportValue report(
            reportOf({ReportOutcome::Done, ReportOutcome::Skipped, ReportOutcome::Failed, ReportOutcome::NotAttempted},
                     JobEnd::Cancelled));
        const QVariant value = QVariant::fromValue(report);
        QCOMPARE(readInQml(engine, value,
                           QStringLiteral("(function(r) { return [r.total, r.done, r.skipped, r.refused, r.failed,"
                                          " r.notAttempted, r.doneWord, r.complete].join('|') })")),
                 QStringLiteral("4|1|1|0|1|1|created|false"));
        // Compared with the same method called in C++, so the wording of the summary is not fixed
        // here.
        QCOMPARE(readInQml(engine, value, QStringLiteral("(function(r) { return r.summary })")), report.summary());
        // The items not done, in order, each with its outcome and whether it was a fault.
        QCOMPARE(
            readInQml(engine, value,
                      QStringLiteral("(function(r) { return r.items.length + ' ' + r.items.map("
                                     "i => [i.outcome, i.fault, i.name, i.url, i.reason].join(',')).join(';') })")),
            QStringLiteral("3 Skipped,false,Link 2,https://example.org/2,reason 2;"
                           "Failed,true,Link 3,https://example.org/3,reason 3;"
                           "Not attempted,false,Link 4,https://example.org/4,reason 4"));
        // Shows that a script can call a method with an argument, and that the text equals the one
        // JobReport itself makes for the same title.
        QCOMPARE(
            readInQml(engine, value, QStringLiteral("(function(r) { return r.text('Import report') })")),
            reportOf({ReportOutcome::Done, ReportOutcome::Skipped, ReportOutcome::Failed, ReportOutcome::NotAttempted},
                     JobEnd::Cancelled)
                .text(QStringLiteral("Import report")));
    }

    void reportIsCompleteOnlyWhenNothingWasLeft_data()
    {
        QTest::addColumn<QList<ReportOutcome>>("outcomes");
        QTest::addColumn<JobEnd>("end");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all done") << QList<ReportOutcome>{ReportOutcome::Done, ReportOutcome::Done} << JobEnd::Finished
                                  << true;
        QTest::newRow("skips count as done")
            << QList<ReportOutcome>{ReportOutcome::Done, ReportOutcome::Skipped} << JobEnd::Finished << true;
        // An empty job that ran to its end is complete, as no item speaks against it.
        QTest::newRow("nothing to do") << QList<ReportOutcome>{} << JobEnd::Finished << true;
        QTest::newRow("a refusal") << QList<ReportOutcome>{ReportOutcome::Done, ReportOutcome::Refused}
                                   << JobEnd::Finished << false;
        QTest::newRow("a failure") << QList<ReportOutcome>{ReportOutcome::Failed} << JobEnd::Finished << false;
        // The only item is done, yet the report is not complete: the way the job ended counts as
        // well as the outcomes.
        QTest::newRow("cancelled") << QList<ReportOutcome>{ReportOutcome::Done} << JobEnd::Cancelled << false;
        QTest::newRow("session expired") << QList<ReportOutcome>{ReportOutcome::Done, ReportOutcome::NotAttempted}
                                         << JobEnd::SessionExpired << false;
    }

    void reportIsCompleteOnlyWhenNothingWasLeft()
    {
        QFETCH(QList<ReportOutcome>, outcomes);
        QFETCH(JobEnd, end);
        QFETCH(bool, complete);
        // Asks the C++ getter directly; the script's view of complete is covered in
        // reportReadsInQml.
        QCOMPARE(JobReportValue(reportOf(outcomes, end)).isComplete(), complete);
    }

    void previewReadsInQml()
    {
        ImportPlan plan;
        // One link of each decision, so each of the three counts is 1 and the total 3. Only the
        // refused one may appear in refusedLinks, where its outcome reads as empty and its fault
        // as true.
        plan.links = {
            PlannedLink{.decision = LinkDecision::New,
                        .name = QStringLiteral("One"),
                        .url = QStringLiteral("https://one.example/")},
            PlannedLink{.decision = LinkDecision::Duplicate,
                        .name = QStringLiteral("Two"),
                        .url = QStringLiteral("https://two.example/"),
                        .reason = QStringLiteral("already there")},
            PlannedLink{.decision = LinkDecision::Refused,
                        .name = QStringLiteral("Three"),
                        .url = QStringLiteral("ftp://three.example/"),
                        .reason = QStringLiteral("not a web address")},
        };
        // The comma inside the second tag shows that the tags arrive as a real list: the script
        // finds length 2 and "a, b" whole at index 1, where text split at commas would give three
        // parts.
        plan.tagsToCreate = {QStringLiteral("travel"), QStringLiteral("a, b")};
        QQmlEngine engine;
        // The two options differ, so folderNamesAsTags and dropFragments could not be swapped
        // without the comparison noticing.
        const QVariant value = QVariant::fromValue(ImportPreviewValue(plan, ImportOptions{true, false}));
        QCOMPARE(readInQml(engine, value,
                           QStringLiteral("(function(p) { return [p.links, p.newLinks, p.duplicates, p.refused,"
                                          " p.tagsToCreate.length, p.tagsToCreate[1], p.folderNamesAsTags,"
                                          " p.dropFragments].join('|') })")),
                 QStringLiteral("3|1|1|1|2|a, b|true|false"));
        // The refused links alone, without an outcome: their list is titled with it.
        QCOMPARE(
            readInQml(engine, value,
                      QStringLiteral("(function(p) { return p.refusedLinks.map("
                                     "l => [l.outcome, l.fault, l.name, l.url, l.reason].join(',')).join(';') })")),
            QStringLiteral(",true,Three,ftp://three.example/,not a web address"));
    }
};

// Supplies main with the application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(JobValuesTest)
#include "JobValuesTest.moc"
