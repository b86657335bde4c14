// Tables, Pocket pages and the plan of their links, on arbitrary bytes: a reader either gives
// links or refuses the file with a BookmarkFileError, never another error; a table gives no
// more links than it has lines, tag names without blanks around them and each once, and says
// which column became what; and an address written as a browser shows it (any text without
// "#", "%", brackets or a backslash behind a host) is sent as a valid URL that decodes back to
// what was written.
#include "FuzzCheck.h"

#include "domain/EntryUrlRule.h"
#include "transfer/BookmarkFileError.h"
#include "transfer/CsvReader.h"
#include "transfer/ImportPlan.h"
#include "transfer/PocketReader.h"

#include <QByteArray>
#include <QUrl>

#include <stdexcept>

namespace {

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

void checkTable(QByteArrayView bytes)
{
    try {
        lorvan::startsWithCsvHeader(bytes);
        const lorvan::BookmarkFile file = lorvan::readCsvBookmarks(bytes);
        require(file.links.size() <= bytes.count('\n') + bytes.count('\r') + 1, "a table gave more links than lines");
        require(file.details.startsWith(QStringLiteral("Columns: ")), "a table did not say which column became what");
        for (const lorvan::BookmarkLink &link : file.links) {
            for (const QString &tag : link.tags)
                require(!tag.isEmpty() && tag == tag.trimmed() && link.tags.count(tag) == 1,
                        "a tag name is empty, has blanks around it or comes twice");
        }
    } catch (const lorvan::BookmarkFileError &) {
        // refused in plain words: fine
    }
}

void checkPocket(QByteArrayView bytes)
{
    try {
        lorvan::isPocketExport(bytes);
        lorvan::readPocketExport(bytes);
    } catch (const lorvan::BookmarkFileError &) {
    }
}

void checkAddress(QByteArrayView bytes)
{
    const QString written = QStringLiteral("https://host.example/") + QString::fromUtf8(bytes);
    const lorvan::BookmarkLink link{{}, written, {}, {}, {}, {}};
    const lorvan::PlannedLink planned = lorvan::planImport({link}, {}, {}, {}).links.value(0);
    if (planned.decision == lorvan::LinkDecision::New)
        require(lorvan::isValidEntryUrl(planned.url), "a link to import has an invalid URL");
    for (const QChar c : written) {
        if (c == u'#' || c == u'%' || c == u'[' || c == u']' || c == u'\\' || c.isSurrogate())
            return;
    }
    require(planned.decision == lorvan::LinkDecision::New, "an address a browser would send was refused");
    require(QUrl::fromPercentEncoding(planned.url.toUtf8()) == written.trimmed(),
            "an address was changed beyond its encoding");
}

} // namespace

void checkFuzzInput(std::string_view bytes)
{
    const QByteArrayView input(bytes.data(), qsizetype(bytes.size()));
    checkTable(input);
    checkPocket(input);
    checkAddress(input);
}
