#pragma once

#include "jobs/JobReport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace lorvan {

// One item a job did not do (or one link an import would refuse), as the screens list it:
// `outcome` ("Skipped", "Refused", ...; empty where the list says it itself), `name`, `url`,
// `reason`, and `fault` for a refusal or a failure (not for a skip or an item left unsent);
// `heading` over the first row of a group of a report's rows ("Not done, and why"), else empty.
class ReportItemValue {
    Q_GADGET
    QML_VALUE_TYPE(reportItem)
    Q_PROPERTY(QString outcome READ outcome CONSTANT)
    Q_PROPERTY(bool fault READ fault CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString reason READ reason CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)

public:
    ReportItemValue() = default;
    // `withOutcome` false for a list that names the outcome once for all its items.
    explicit ReportItemValue(const ReportItem &item, bool withOutcome = true);
    // With the job's own word for the item's outcome ("Not checked").
    ReportItemValue(const ReportItem &item, QString word);

    QString outcome() const { return m_word; }
    bool fault() const { return m_item.outcome == ReportOutcome::Refused || m_item.outcome == ReportOutcome::Failed; }
    QString name() const { return m_item.name; }
    QString url() const { return m_item.url; }
    QString reason() const { return m_item.reason; }
    QString heading() const { return m_heading; }
    void setHeading(QString heading) { m_heading = std::move(heading); }

    bool operator==(const ReportItemValue &) const = default;

private:
    ReportItem m_item;
    QString m_word;
    QString m_heading;
};

// One count of a report as the screens show it: `label` ("Broken"), `count`.
class ReportCountValue {
    Q_GADGET
    QML_VALUE_TYPE(reportCount)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    ReportCountValue() = default;
    explicit ReportCountValue(ReportCount count)
        : m_count(std::move(count))
    {
    }

    QString label() const { return m_count.label; }
    int count() const { return m_count.count; }

    bool operator==(const ReportCountValue &) const = default;

private:
    ReportCount m_count;
};

// Lists of items reach the screens as sequences: `items.length`, `items.map(...)`, a view's model.
struct ReportItemListType {
    Q_GADGET
    QML_FOREIGN(QList<lorvan::ReportItemValue>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(lorvan::ReportItemValue)
};

struct ReportCountListType {
    Q_GADGET
    QML_FOREIGN(QList<lorvan::ReportCountValue>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(lorvan::ReportCountValue)
};

// A finished job's report as the screens read it: the counts by outcome (they add up to
// `total`), `counts` as the report shows them (the job's own, such as a check's "Broken", or
// one per outcome; "Total" last), the
// word for what was done ("created"), the summary line, and the items not done, in order;
// `rows` lists them, then the items done with a note (a link checked and found broken), from
// `notesFrom` on; or the notes first where they are what the job is for (a check's findings),
// each group with its heading on its first row.
// `complete` when the job ran to its end and every item was done or skipped.
class JobReportValue {
    Q_GADGET
    QML_VALUE_TYPE(jobReport)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(int done READ done CONSTANT)
    Q_PROPERTY(int skipped READ skipped CONSTANT)
    Q_PROPERTY(int refused READ refused CONSTANT)
    Q_PROPERTY(int failed READ failed CONSTANT)
    Q_PROPERTY(int notAttempted READ notAttempted CONSTANT)
    Q_PROPERTY(QList<lorvan::ReportCountValue> counts READ counts CONSTANT)
    Q_PROPERTY(QString doneWord READ doneWord CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(bool complete READ isComplete CONSTANT)
    Q_PROPERTY(QList<lorvan::ReportItemValue> items READ items CONSTANT)
    Q_PROPERTY(QList<lorvan::ReportItemValue> rows READ rows CONSTANT)
    Q_PROPERTY(int notesFrom READ notesFrom CONSTANT)

public:
    JobReportValue() = default;
    explicit JobReportValue(JobReport report);

    int total() const { return m_report.total(); }
    int done() const { return m_report.count(ReportOutcome::Done); }
    int skipped() const { return m_report.count(ReportOutcome::Skipped); }
    int refused() const { return m_report.count(ReportOutcome::Refused); }
    int failed() const { return m_report.count(ReportOutcome::Failed); }
    int notAttempted() const { return m_report.count(ReportOutcome::NotAttempted); }
    QList<ReportCountValue> counts() const { return m_counts; }
    QString doneWord() const { return m_report.doneWord(); }
    QString summary() const { return m_report.summary(); }
    bool isComplete() const;
    QList<ReportItemValue> items() const { return m_items; }
    QList<ReportItemValue> rows() const { return m_rows; }
    int notesFrom() const { return m_report.notesFirst() ? 0 : int(m_items.size()); }

    // The report to copy or save, under its title ("Import report"): the summary, the counts,
    // then one tab-separated line per item not done.
    Q_INVOKABLE QString text(const QString &title) const { return m_report.text(title); }

    bool operator==(const JobReportValue &) const = default;

private:
    JobReport m_report;
    // Made once: a view reads the list again for every row it makes.
    QList<ReportItemValue> m_items;
    QList<ReportItemValue> m_rows;
    QList<ReportCountValue> m_counts;
};

} // namespace lorvan
