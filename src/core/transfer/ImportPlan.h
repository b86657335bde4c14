#pragma once

#include "domain/Entry.h"
#include "transfer/BookmarkLink.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan {

struct ImportOptions {
    // Each folder a link sits in (the browsers' own top folders aside) becomes one of its tags.
    bool folderNamesAsTags = false;
    // A link whose address fails the entry rule only for its #fragment is imported without it.
    bool dropFragments = false;

    bool operator==(const ImportOptions &) const = default;
};

// Where the links come from, as the preview and the report name it.
enum class ImportSource { File, BrowserProfile };

// "the file", "the profile": the words for the source inside a sentence.
QString nameOfSource(ImportSource source);

enum class LinkDecision {
    New,
    Duplicate, // the collection holds its URL already
    Repeated,  // a later copy of a link the source holds before it: the first copy is the one imported
    Refused,
};

// What will happen to one link of the file, and in what form it will be sent.
struct PlannedLink {
    LinkDecision decision = LinkDecision::New;
    QString name; // the link's name, or its URL when the file gives none
    QString url;  // as it will be sent (without the fragment when that was dropped)
    QString notes;
    QStringList tags; // tag names the entry will carry
    QString reason;   // why it is skipped or refused; empty for a new link

    bool operator==(const PlannedLink &) const = default;
};

// The preview of an import: one planned link per link of the source, in the source's order.
struct ImportPlan {
    QList<PlannedLink> links;
    QStringList tagsToCreate; // in the order of first use
    ImportSource source = ImportSource::File;

    qsizetype count(LinkDecision decision) const;
    bool operator==(const ImportPlan &) const = default;
};

// Decides each link against the collection (compared by the normalised URL) and against the
// links before it in the source, and names the tags that do not exist yet (tag names compare
// exactly, as the user typed them).
ImportPlan planImport(const QList<BookmarkLink> &links, const QList<Entry> &collection, const QList<Tag> &tags,
                      const ImportOptions &options, ImportSource source = ImportSource::File);

} // namespace lorvan
