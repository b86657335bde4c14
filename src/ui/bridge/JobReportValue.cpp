/*
 * Builds the lists that views read from a job's report once, in the constructor, so that the
 * getters only return them. Items not done and items with a note are wrapped separately, given
 * their headings, then joined in the order the report asks for.
 */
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
        m_items.append(ReportItemValue(item, m_report.wordOf(item)));
    // What was done needs no word of its own but what was found of it: the heading says the rest.
    QList<ReportItemValue> notes;
    notes.reserve(m_report.notes().size());
    for (const ReportItem &item : m_report.notes())
        notes.append(ReportItemValue(item, item.word));
    // A copy, so the heading lands on the row and items() stays without it.
    QList<ReportItemValue> notDone = m_items;
    if (!notDone.isEmpty())
        notDone.first().setHeading(QStringLiteral("Not done, and why"));
    if (!notes.isEmpty()) {
        QString done = m_report.doneWord();
        // "created" becomes "Created, with a note"; an empty word has no first letter to raise.
        if (!done.isEmpty())
            done[0] = done[0].toUpper();
        notes.first().setHeading(done + QStringLiteral(", with a note"));
    }
    // Must agree with notesFrom(): after 3 items not done the notes start at row 3, or at 0 when
    // they lead.
    m_rows = m_report.notesFirst() ? notes + notDone : notDone + notes;
    for (const ReportCount &count : m_report.counts())
        m_counts.append(ReportCountValue(count));
}

bool JobReportValue::isComplete() const
{
    return m_report.end() == JobEnd::Finished && failed() == 0 && refused() == 0 && notAttempted() == 0;
}

} // namespace lorvan
