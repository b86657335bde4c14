#pragma once

#include "bloc/ValueClass.h"
#include "jobs/JobReport.h"
#include "transfer/BookmarkFormat.h"
#include "transfer/ImportPlan.h"

#include <QString>

#include <tuple>
#include <variant>

namespace lorvan {

// Every job gets a number of its own; states of different jobs are never equal.

// No job; the initial state.
struct JobStateIdle {
    static constexpr char className[] = "JobStateIdle";
    auto equalityFields() const { return std::tuple<>(); }
};

// A file (or a browser profile) is being read and checked against the collection.
struct JobStateReading {
    static constexpr char className[] = "JobStateReading";
    quint64 job = 0;
    QString path;   // the file, or the profile's folder
    QString source; // as the screens name it: the file's name, or "Firefox · default-release"
    auto equalityFields() const { return std::tie(job); }
    QString text() const { return QStringLiteral("JobStateReading { path: ") + path + QStringLiteral(" }"); }
};

// What importing the file would do; nothing has been sent.
struct JobStatePreview {
    static constexpr char className[] = "JobStatePreview";
    quint64 job = 0;
    QString path;
    QString source;
    BookmarkFormat format = BookmarkFormat::Netscape;
    QString details; // how the file was read, when there is something to say (BookmarkFile::details)
    ImportOptions options;
    ImportPlan plan;
    auto equalityFields() const { return std::make_tuple(job, options.folderNamesAsTags, options.dropFragments); }
    QString text() const
    {
        return QStringLiteral("JobStatePreview { links: %1, new: %2, duplicates: %3, repeated: %4, refused: %5, tags "
                              "to create: %6 }")
            .arg(plan.links.size())
            .arg(plan.count(LinkDecision::New))
            .arg(plan.count(LinkDecision::Duplicate))
            .arg(plan.count(LinkDecision::Repeated))
            .arg(plan.count(LinkDecision::Refused))
            .arg(plan.tagsToCreate.size());
    }
};

// Requests are under way: `done` of `total` items of the current step have ended.
struct JobStateRunning {
    static constexpr char className[] = "JobStateRunning";
    quint64 job = 0;
    QString step; // "Creating tags", "Creating entries", "Writing the file"
    int done = 0;
    int total = 0;
    bool cancelling = false;
    auto equalityFields() const { return std::tie(job, step, done, total, cancelling); }
    QString text() const
    {
        return QStringLiteral("JobStateRunning { %1: %2 of %3%4 }")
            .arg(step)
            .arg(done)
            .arg(total)
            .arg(cancelling ? QStringLiteral(", cancelling") : QString());
    }
};

// The job has ended; the report says what became of every item.
struct JobStateReport {
    static constexpr char className[] = "JobStateReport";
    quint64 job = 0;
    JobReport report;
    auto equalityFields() const { return std::tie(job); }
    QString text() const { return QStringLiteral("JobStateReport { ") + report.summary() + QStringLiteral(" }"); }
};

// The entries were written to a file.
struct JobStateExported {
    static constexpr char className[] = "JobStateExported";
    quint64 job = 0;
    QString path;
    int count = 0;
    auto equalityFields() const { return std::tie(job); }
    QString text() const { return QStringLiteral("JobStateExported { %1 entries to %2 }").arg(count).arg(path); }
};

// The job could not start or the file could not be read or written; nothing was sent.
struct JobStateFailed {
    static constexpr char className[] = "JobStateFailed";
    quint64 job = 0;
    QString error;
    auto equalityFields() const { return std::tie(job, error); }
    QString text() const { return QStringLiteral("JobStateFailed { error: ") + error + QStringLiteral(" }"); }
};

using JobState = std::variant<JobStateIdle, JobStateReading, JobStatePreview, JobStateRunning, JobStateReport,
                              JobStateExported, JobStateFailed>;

} // namespace lorvan
