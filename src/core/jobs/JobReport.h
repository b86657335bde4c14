#pragma once

#include "jobs/JobRunner.h"

#include <QList>
#include <QString>

#include <array>

namespace lorvan {

enum class ReportOutcome {
    Done,    // created, saved or deleted
    Skipped, // nothing to do, e.g. a duplicate
    Refused, // never sent: it cannot become what the job makes
    Failed,
    NotAttempted, // never sent: the job stopped first
};

// A count as a report shows it ("Broken: 3").
struct ReportCount {
    QString label;
    int count = 0;

    bool operator==(const ReportCount &) const = default;
};

struct ReportItem {
    ReportOutcome outcome = ReportOutcome::Done;
    QString name;
    QString url;
    QString reason;
    // What the job found of it ("Broken"), where it says more than the outcome; empty otherwise.
    QString word;

    bool operator==(const ReportItem &) const = default;
};

// What became of every item of a job. The counts always add up to the total, and every item
// that was not done is listed with its name, URL and reason.
class JobReport {
public:
    // `doneWord` names what was done to an item in the summary ("created", "deleted", ...),
    // `skippedPhrase` why items were skipped ("skipped as duplicates", "already had the tags").
    JobReport()
        : JobReport(QStringLiteral("done"))
    {
    }
    explicit JobReport(QString doneWord, QString skippedPhrase = QStringLiteral("skipped as duplicates"));

    // `word` names what the job found of the item ("Broken"), where the outcome says too little.
    void add(ReportOutcome outcome, QString name, QString url, QString reason, QString word = QString());
    void setEnd(JobEnd end) { m_end = end; }
    // A job that counts its items in its own terms (a check of links: broken, moved, ...)
    // gives those counts in the order shown (they add up to the total) and its own summary
    // line; the others are counted by outcome.
    void countAs(QList<ReportCount> counts, QString summary);
    // Why its items were skipped, told apart where there are kinds of them ("already in your
    // collection", "repeated in the file"): the summary says the kinds in place of `skippedPhrase`.
    void splitSkipped(QList<ReportCount> kinds) { m_skippedKinds = std::move(kinds); }
    // Its own word for an outcome of its items ("Not checked" for "Not attempted").
    void nameOutcome(ReportOutcome outcome, QString word);
    // The notes are what the job is for (a check's findings): listed before the items not done.
    void listNotesFirst() { m_notesFirst = true; }

    JobEnd end() const { return m_end; }
    const QString &doneWord() const { return m_doneWord; }
    int total() const { return m_total; }
    int count(ReportOutcome outcome) const { return m_counts[std::size_t(outcome)]; }
    // The counts shown, "Total" last: the job's own, or one per outcome ("Created", "Skipped", ...).
    QList<ReportCount> counts() const;
    QString wordOf(ReportOutcome outcome) const;
    // The item's own word, or its outcome's.
    QString wordOf(const ReportItem &item) const;
    bool notesFirst() const { return m_notesFirst; }
    // Every item that was not done, in the job's order.
    const QList<ReportItem> &notDone() const { return m_notDone; }
    // The items done with something to say of them (a link checked and found gone), in order.
    const QList<ReportItem> &notes() const { return m_notes; }

    // One summary line ("12 of 15 created: 2 skipped as duplicates, ...", or with the kinds of
    // skips last: "..., 1 refused, 2 skipped: 1 already in your collection, 1 repeated in the
    // file"), or the job's own,
    // and how the job ended. The report to copy
    // or save: its title ("Import report"), the summary, one line per count ("Created: 12"),
    // then for the items not done one line each, tab-separated (word, name, URL, reason),
    // and the notes of items done, the same way: last, or first where the job said so.
    QString summary() const;
    QString text(const QString &title) const;

    bool operator==(const JobReport &) const = default;

private:
    QString countedSummary() const;
    QString skippedPart(int skipped) const;
    QString linesOf(const QList<ReportItem> &items) const;

    QString m_doneWord;
    QString m_skippedPhrase;
    QList<ReportCount> m_skippedKinds;
    JobEnd m_end = JobEnd::Finished;
    int m_total = 0;
    std::array<int, 5> m_counts{};
    QList<ReportCount> m_ownCounts;
    QString m_ownSummary;
    std::array<QString, 5> m_outcomeWords;
    QList<ReportItem> m_notDone;
    QList<ReportItem> m_notes;
    bool m_notesFirst = false;
};

QString outcomeWord(ReportOutcome outcome);
// A count as a job's texts show it, grouped by thousands: "1,234".
QString groupedCount(int count);

} // namespace lorvan
