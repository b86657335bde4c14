#pragma once

#include "bloc/ValueClass.h"
#include "browsers/BrowserProfile.h"
#include "domain/Entry.h"
#include "domain/Tag.h"
#include "transfer/BookmarkFormat.h"
#include "transfer/ImportPlan.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <variant>

namespace lorvan {

// Read a bookmark file and show what importing it would do; nothing is sent yet.
struct JobEventReadImportFile {
    static constexpr char className[] = "JobEventReadImportFile";
    QString path;
    ImportOptions options;
    auto equalityFields() const { return std::tie(path); }
    QString text() const { return QStringLiteral("JobEventReadImportFile { path: ") + path + QStringLiteral(" }"); }
};

// Read the bookmarks of a browser profile on this machine into the same preview as a file's.
struct JobEventReadImportProfile {
    static constexpr char className[] = "JobEventReadImportProfile";
    BrowserProfile profile;
    ImportOptions options;
    auto equalityFields() const { return std::tie(profile.folder); }
    QString text() const
    {
        return QStringLiteral("JobEventReadImportProfile { browser: ") + profile.browser + QStringLiteral(", profile: ")
            + profile.name + QStringLiteral(" }");
    }
};

// Decide the links of the file in the preview again with other options.
struct JobEventChangeImportOptions {
    static constexpr char className[] = "JobEventChangeImportOptions";
    ImportOptions options;
    auto equalityFields() const { return std::make_tuple(options.folderNamesAsTags, options.dropFragments); }
};

// Send what the preview shows: the missing tags first, then the new entries.
struct JobEventStartImport {
    static constexpr char className[] = "JobEventStartImport";
    auto equalityFields() const { return std::tuple<>(); }
};

// Merge the tag `from` into the tag `into` (see runTagMerge) on the collection as the server
// holds it now.
struct JobEventMergeTags {
    static constexpr char className[] = "JobEventMergeTags";
    Tag from;
    Tag into;
    auto equalityFields() const { return std::tie(from.id, into.id); }
    QString text() const
    {
        return QStringLiteral("JobEventMergeTags { from: ") + from.name + QStringLiteral(", into: ") + into.name
            + QStringLiteral(" }");
    }
};

// Stop the running job (the requests under way finish, no more are sent), or leave the preview.
struct JobEventCancel {
    static constexpr char className[] = "JobEventCancel";
    auto equalityFields() const { return std::tuple<>(); }
};

// Write entries to a file: the given ones (e.g. those the current filter shows), or the whole
// collection as the server holds it when none are given.
struct JobEventExport {
    static constexpr char className[] = "JobEventExport";
    QString path;
    BookmarkFormat format = BookmarkFormat::Netscape;
    std::optional<QList<Entry>> entries;
    auto equalityFields() const { return std::tie(path); }
    QString text() const { return QStringLiteral("JobEventExport { path: ") + path + QStringLiteral(" }"); }
};

// Add the tags to each of the entries, one save per entry that lacks any of them.
struct JobEventAddTags {
    static constexpr char className[] = "JobEventAddTags";
    QList<Entry> entries;
    QList<Tag> tags;
    auto equalityFields() const { return std::tuple<>(); }
    QString text() const
    {
        return QStringLiteral("JobEventAddTags { entries: %1, tags: %2 }").arg(entries.size()).arg(tags.size());
    }
};

// Take the tags off each of the entries, one save per entry that has any of them.
struct JobEventRemoveTags {
    static constexpr char className[] = "JobEventRemoveTags";
    QList<Entry> entries;
    QList<Tag> tags;
    auto equalityFields() const { return std::tuple<>(); }
    QString text() const
    {
        return QStringLiteral("JobEventRemoveTags { entries: %1, tags: %2 }").arg(entries.size()).arg(tags.size());
    }
};

// Delete the entries on the server.
struct JobEventDeleteEntries {
    static constexpr char className[] = "JobEventDeleteEntries";
    QList<Entry> entries;
    auto equalityFields() const { return std::tuple<>(); }
    QString text() const { return QStringLiteral("JobEventDeleteEntries { entries: %1 }").arg(entries.size()); }
};

// Delete the tags on the server (which takes them off their entries too).
struct JobEventDeleteTags {
    static constexpr char className[] = "JobEventDeleteTags";
    QList<Tag> tags;
    auto equalityFields() const { return std::tuple<>(); }
    QString text() const { return QStringLiteral("JobEventDeleteTags { tags: %1 }").arg(tags.size()); }
};

// Check the links of the entries from this machine; those checked in the last 7 days are
// skipped unless `all`. Nothing is sent to the collection's server.
struct JobEventCheckLinks {
    static constexpr char className[] = "JobEventCheckLinks";
    QList<Entry> entries;
    bool all = false;
    auto equalityFields() const { return std::tie(all); }
    QString text() const
    {
        return QStringLiteral("JobEventCheckLinks { entries: %1%2 }")
            .arg(entries.size())
            .arg(all ? QStringLiteral(", all") : QString());
    }
};

// Save each of the entries whose link was found moved with the address it moves to.
struct JobEventUseNewAddresses {
    static constexpr char className[] = "JobEventUseNewAddresses";
    QList<Entry> entries;
    auto equalityFields() const { return std::tuple<>(); }
    QString text() const { return QStringLiteral("JobEventUseNewAddresses { entries: %1 }").arg(entries.size()); }
};

// The user has seen the outcome: back to no job.
struct JobEventDismiss {
    static constexpr char className[] = "JobEventDismiss";
    auto equalityFields() const { return std::tuple<>(); }
};

using JobEvent = std::variant<JobEventReadImportFile, JobEventReadImportProfile, JobEventChangeImportOptions,
                              JobEventStartImport, JobEventMergeTags, JobEventCancel, JobEventExport, JobEventAddTags,
                              JobEventRemoveTags, JobEventDeleteEntries, JobEventDeleteTags, JobEventCheckLinks,
                              JobEventUseNewAddresses, JobEventDismiss>;

} // namespace lorvan
