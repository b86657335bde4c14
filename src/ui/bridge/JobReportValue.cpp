#include "JobReportValue.h"

namespace lorvan {

ReportItemValue::ReportItemValue(const ReportItem &item, bool withOutcome)
    : ReportItemValue(item, withOutcome ? outcomeWord(item.outcome) : QString())
{
}

ReportItemValue::ReportItemValue(const ReportItem &item, QString word)
    : m_item(item)
    , m_word(std::move(word))
{
}

JobReportValue::JobReportValue(JobReport report)
    : m_report(std::move(report))
{
    m_items.reserve(m_report.notDone().size());
    for (const ReportItem &item : m_report.notDone())
        m_items.append(ReportItemValue(item, m_report.wordOf(item.outcome)));
    m_rows = m_items;
    m_rows.reserve(m_items.size() + m_report.notes().size());
    // What was done needs no word of its own: the heading above the notes says it.
    for (const ReportItem &item : m_report.notes())
        m_rows.append(ReportItemValue(item, false));
    for (const ReportCount &count : m_report.counts())
        m_counts.append(ReportCountValue(count));
}

bool JobReportValue::isComplete() const
{
    return m_report.end() == JobEnd::Finished && failed() == 0 && refused() == 0 && notAttempted() == 0;
}

} // namespace lorvan
