/*
 * Tallies what became of a job's items and turns the tally into a summary line, a list of counts
 * and a tab-separated text to copy. Each added item raises the total and one outcome's count,
 * while its details are kept only if it was not done or came with a reason. Counts and summary are
 * worked out from that state when asked for, unless the job has supplied its own, and the text is
 * built from both, followed by the kept items.
 */
#include "jobs/JobReport.h"

#include <QLocale>

namespace lorvan {

// The screens speak English.
QString groupedCount(int count)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

JobReport::JobReport(QString doneWord, QString skippedPhrase)
    : m_doneWord(std::move(doneWord))
    , m_skippedPhrase(std::move(skippedPhrase))
{
}

void JobReport::add(ReportOutcome outcome, QString name, QString url, QString reason, QString word)
{
    ++m_total;
    // The outcome's numeric value is the index here and in m_outcomeWords, both arrays of five: a
    // new ReportOutcome needs both to grow.
    ++m_counts[std::size_t(outcome)];
    // An item done without a reason leaves no trace but its count, so the notes and the items not
    // done can add up to less than the total.
    if (outcome != ReportOutcome::Done)
        m_notDone.append(ReportItem{outcome, std::move(name), std::move(url), std::move(reason), std::move(word)});
    else if (!reason.isEmpty())
        m_notes.append(ReportItem{outcome, std::move(name), std::move(url), std::move(reason), std::move(word)});
}

void JobReport::countAs(QList<ReportCount> counts, QString summary)
{
    // An empty list or an empty summary counts as not given: counts() and summary() then each fall
    // back to the count by outcome, independently of the other.
    m_ownCounts = std::move(counts);
    m_ownSummary = std::move(summary);
}

void JobReport::nameOutcome(ReportOutcome outcome, QString word)
{
    m_outcomeWords[std::size_t(outcome)] = std::move(word);
}

QString JobReport::wordOf(ReportOutcome outcome) const
{
    const QString &own = m_outcomeWords[std::size_t(outcome)];
    return own.isEmpty() ? outcomeWord(outcome) : own;
}

QString JobReport::wordOf(const ReportItem &item) const
{
    // The word is looked for in three steps: the item's own, the job's word for the outcome, then
    // the general one.
    return item.word.isEmpty() ? wordOf(item.outcome) : item.word;
}

QList<ReportCount> JobReport::counts() const
{
    QList<ReportCount> shown = m_ownCounts;
    if (shown.isEmpty()) {
        QString doneLabel = m_doneWord;
        if (!doneLabel.isEmpty())
            doneLabel[0] = doneLabel[0].toUpper();
        shown = {
            {doneLabel, count(ReportOutcome::Done)},
            {QStringLiteral("Skipped"), count(ReportOutcome::Skipped)},
            {QStringLiteral("Refused"), count(ReportOutcome::Refused)},
            {QStringLiteral("Failed"), count(ReportOutcome::Failed)},
            {QStringLiteral("Not attempted"), count(ReportOutcome::NotAttempted)},
        };
    }
    // Added to a job's own counts as well, so the list given to countAs must not hold a total
    // itself.
    shown.append({QStringLiteral("Total"), m_total});
    return shown;
}

QString outcomeWord(ReportOutcome outcome)
{
    switch (outcome) {
    case ReportOutcome::Done:
        return QStringLiteral("Done");
    case ReportOutcome::Skipped:
        return QStringLiteral("Skipped");
    case ReportOutcome::Refused:
        return QStringLiteral("Refused");
    case ReportOutcome::Failed:
        return QStringLiteral("Failed");
    case ReportOutcome::NotAttempted:
        return QStringLiteral("Not attempted");
    }
    Q_UNREACHABLE();
}

QString JobReport::summary() const
{
    // The ending is appended to a job's own summary too, so that summary need not mention a
    // cancellation or an expired session.
    QString line = m_ownSummary.isEmpty() ? countedSummary() : m_ownSummary;
    if (m_end == JobEnd::Cancelled)
        line += QStringLiteral(" The job was cancelled.");
    else if (m_end == JobEnd::SessionExpired)
        line += QStringLiteral(" The session expired; sign in again.");
    return line;
}

QString JobReport::countedSummary() const
{
    // With 15 items, 12 done, 2 skipped and 1 refused, this gives "12 of 15 created: 2 skipped as
    // duplicates, 1 refused."; outcomes that did not occur are left out.
    QString line = QStringLiteral("%1 of %2 %3")
                       .arg(groupedCount(count(ReportOutcome::Done)), groupedCount(m_total), m_doneWord);
    QStringList rest;
    const int skipped = count(ReportOutcome::Skipped);
    if (skipped > 0 && m_skippedKinds.isEmpty())
        rest << groupedCount(skipped) + u' ' + m_skippedPhrase;
    if (const int refused = count(ReportOutcome::Refused))
        rest << groupedCount(refused) + QStringLiteral(" refused");
    if (const int failed = count(ReportOutcome::Failed))
        rest << groupedCount(failed) + QStringLiteral(" failed");
    if (const int notAttempted = count(ReportOutcome::NotAttempted))
        rest << groupedCount(notAttempted) + QStringLiteral(" not attempted");
    // Last: the kinds that follow its colon end the line, where no other count is taken for one.
    if (skipped > 0 && !m_skippedKinds.isEmpty())
        rest << skippedPart(skipped);
    if (!rest.isEmpty())
        line += QStringLiteral(": ") + rest.join(QStringLiteral(", "));
    line += u'.';
    return line;
}

// "2 skipped: 1 already in your collection, 1 repeated in the file"; one kind alone needs no
// count of its own: "2 skipped: already in your collection".
QString JobReport::skippedPart(int skipped) const
{
    // Kinds that did not occur are dropped before the size is tested below, so counts of 2 and 0
    // read as one kind alone.
    QList<ReportCount> kinds;
    for (const ReportCount &kind : m_skippedKinds) {
        if (kind.count > 0)
            kinds.append(kind);
    }
    QStringList said;
    for (const ReportCount &kind : kinds)
        said << (kinds.size() == 1 ? kind.label : groupedCount(kind.count) + u' ' + kind.label);
    return groupedCount(skipped) + QStringLiteral(" skipped: ") + said.join(QStringLiteral(", "));
}

QString JobReport::linesOf(const QList<ReportItem> &items) const
{
    // The blank line before a block comes only with items, so an empty list adds nothing to the
    // text.
    QString lines;
    if (!items.isEmpty())
        lines += u'\n';
    for (const ReportItem &item : items)
        lines += wordOf(item) + u'\t' + item.name + u'\t' + item.url + u'\t' + item.reason + u'\n';
    return lines;
}

QString JobReport::text(const QString &title) const
{
    QString text = title + u'\n' + summary() + QStringLiteral("\n\n");
    for (const ReportCount &shown : counts())
        text += shown.label + QStringLiteral(": ") + groupedCount(shown.count) + u'\n';
    if (m_notesFirst)
        return text + linesOf(m_notes) + linesOf(m_notDone);
    return text + linesOf(m_notDone) + linesOf(m_notes);
}

} // namespace lorvan
