#include "transfer/ImportPlan.h"

#include "domain/DuplicateIndex.h"
#include "domain/EntryUrlRule.h"

#include <QSet>

namespace lorvan {

namespace {

// The scheme as the text starts with it, in lower case; empty when there is none.
QString schemeOf(const QString &url)
{
    const qsizetype colon = url.indexOf(u':');
    if (colon <= 0)
        return {};
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = url[i];
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!allowed)
            return {};
    }
    return url.left(colon).toLower();
}

// Where the path of an address starts: after "scheme://host", or after "scheme:" when it
// has no host.
qsizetype pathStartOf(const QString &url, qsizetype schemeLength)
{
    qsizetype at = schemeLength + 1;
    if (!QStringView(url).sliced(at).startsWith(u"//"))
        return at;
    at += 2;
    while (at < url.size() && url[at] != u'/' && url[at] != u'?' && url[at] != u'#')
        ++at;
    return at;
}

// The characters a browser's address bar percent-encodes in a path, query or fragment before
// it sends them, and "|" and "^", which no address may hold raw either. Brackets, a
// backslash and a "%" that starts no escape are left, so such an address stays refused
// rather than changed in meaning.
bool isEncodedByBrowsers(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == u'"' || c == u'<' || c == u'>' || c == u'`' || c == u'{'
        || c == u'}' || c == u'|' || c == u'^';
}

// Addresses in files are often written as a browser shows them, with raw blanks, no-break
// spaces, "|" or letters of any language; they are sent the way the browser would send them
// ("%20", "%C2%A0", "%7C"). The host is left as it is.
QString encodedAsBrowsersDo(const QString &url, qsizetype schemeLength)
{
    const qsizetype path = pathStartOf(url, schemeLength);
    const qsizetype hash = url.indexOf(u'#', path);
    bool needed = false;
    for (qsizetype i = path; i < url.size() && !needed; ++i)
        needed = isEncodedByBrowsers(url[i]) || (url[i] == u'#' && i != hash);
    if (!needed)
        return url;
    QString encoded = url.left(path);
    for (qsizetype i = path; i < url.size(); ++i) {
        const QChar c = url[i];
        if (!isEncodedByBrowsers(c) && (c != u'#' || i == hash)) {
            encoded += c;
            continue;
        }
        // A character outside the Basic Multilingual Plane is a pair: both halves go together.
        const qsizetype length = c.isHighSurrogate() && i + 1 < url.size() ? 2 : 1;
        const QByteArray utf8 = QStringView(url).sliced(i, length).toUtf8();
        encoded += QString::fromLatin1(utf8.toPercentEncoding());
        i += length - 1;
    }
    return encoded;
}

// Refuses what cannot become an entry; otherwise fills in the address that will be sent.
QString refusalOf(const BookmarkLink &link, const ImportOptions &options, QString &url)
{
    url = link.url.trimmed();
    if (!link.refusal.isEmpty())
        return link.refusal;
    if (url.isEmpty())
        return QStringLiteral("It has no address.");
    const QString scheme = schemeOf(url);
    if (scheme != u"http" && scheme != u"https") {
        return scheme.isEmpty() ? QStringLiteral("Not a web address.")
                                : QStringLiteral("Not a web address (%1:).").arg(scheme);
    }
    url = encodedAsBrowsersDo(url, scheme.size());
    if (isValidEntryUrl(url))
        return {};
    const qsizetype hash = url.indexOf(u'#');
    if (hash >= 0 && isValidEntryUrl(url.left(hash))) {
        if (options.dropFragments) {
            url.truncate(hash);
            return {};
        }
        return QStringLiteral("Its address has a #fragment, which the entry form does not accept.");
    }
    return QStringLiteral("Its address is not a valid URL.");
}

QStringList tagNamesOf(const BookmarkLink &link, const ImportOptions &options)
{
    QStringList names;
    const auto add = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    // Tag names lose the blanks around them as link names do: " news" is the tag "news".
    for (const QString &tag : link.tags)
        add(tag.trimmed());
    if (options.folderNamesAsTags) {
        for (const BookmarkFolder &folder : link.folders) {
            if (!folder.browserRoot)
                add(folder.name.trimmed());
        }
    }
    return names;
}

} // namespace

qsizetype ImportPlan::count(LinkDecision decision) const
{
    return std::count_if(links.begin(), links.end(),
                         [decision](const PlannedLink &link) { return link.decision == decision; });
}

QString nameOfSource(ImportSource source)
{
    return source == ImportSource::BrowserProfile ? QStringLiteral("the profile") : QStringLiteral("the file");
}

ImportPlan planImport(const QList<BookmarkLink> &links, const QList<Entry> &collection, const QList<Tag> &tags,
                      const ImportOptions &options, ImportSource source)
{
    // The plan is made off the user-interface thread already: both indexes are built here.
    const DuplicateIndex inCollection(collection, DuplicateIndex::Build::Here);
    QSet<QString> existingTags;
    for (const Tag &tag : tags)
        existingTags.insert(tag.name);

    ImportPlan plan;
    plan.source = source;
    plan.links.reserve(links.size());
    QList<Entry> accepted;       // the links that can become entries, as the records they would be
    QList<qsizetype> acceptedAt; // their place in the plan
    accepted.reserve(links.size());
    acceptedAt.reserve(links.size());
    for (const BookmarkLink &link : links) {
        PlannedLink planned;
        planned.notes = link.notes;
        planned.reason = refusalOf(link, options, planned.url);
        // Names lose the blanks around them, no-break spaces included (QChar::isSpace).
        const QString name = link.name.trimmed();
        planned.name = name.isEmpty() ? planned.url : name;
        planned.tags = tagNamesOf(link, options);
        if (planned.reason.isEmpty()) {
            acceptedAt.append(plan.links.size());
            accepted.append(Entry{{}, planned.name, planned.url, std::nullopt, {}});
        } else {
            planned.decision = LinkDecision::Refused;
        }
        plan.links.append(std::move(planned));
    }

    // A link whose URL the collection holds is skipped; so is a later copy of a link of the
    // source, which is no link of the collection: the first copy is imported, with its own
    // name and tags.
    const DuplicateIndex inSource(accepted, DuplicateIndex::Build::Here);
    QSet<QString> newTags;
    for (qsizetype row = 0; row < accepted.size(); ++row) {
        PlannedLink &planned = plan.links[acceptedAt[row]];
        if (const auto found = inCollection.otherRowWithUrl(planned.url, {})) {
            planned.decision = LinkDecision::Duplicate;
            planned.reason = QStringLiteral("Already in your collection as \"%1\".").arg(collection[*found].name);
        } else if (const int first = inSource.groupOf(int(row)); first != row) {
            planned.decision = LinkDecision::Repeated;
            planned.reason
                = QStringLiteral("Appears earlier in %1 as \"%2\".").arg(nameOfSource(source), accepted[first].name);
        } else {
            for (const QString &tag : std::as_const(planned.tags)) {
                if (!existingTags.contains(tag) && !newTags.contains(tag)) {
                    newTags.insert(tag);
                    plan.tagsToCreate << tag;
                }
            }
        }
    }
    return plan;
}

} // namespace lorvan
