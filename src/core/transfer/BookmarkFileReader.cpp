#include "transfer/BookmarkFileReader.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/CsvReader.h"
#include "transfer/JsonBookmarks.h"
#include "transfer/MozLz4.h"
#include "transfer/NetscapeReader.h"
#include "transfer/PlainTextReader.h"
#include "transfer/PocketReader.h"

#include <QFile>
#include <QStringConverter>

#include <optional>

namespace lorvan {

namespace {

QString tooLargeText()
{
    return QStringLiteral("The file is larger than 50 MB, which is more than Lorvan imports at once.");
}

// The content after a byte order mark and leading blanks, for looking at how it starts.
QByteArrayView startOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    qsizetype at = 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return bytes.sliced(at);
}

bool startsWithCaseless(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The JSON of a file that is JSON or Firefox's compressed backup of it, decoded once for its
// shape and then read; nothing for other files. Compressed files are told by their magic
// before the check for binary content, which they would fail.
std::optional<JsonBookmarks> jsonBookmarksIn(QByteArrayView bytes)
{
    if (isMozLz4(bytes))
        return JsonBookmarks::decodeAdopting(unpackMozLz4(bytes));
    const QByteArrayView start = startOf(bytes);
    if (start.startsWith('{') || start.startsWith('['))
        return JsonBookmarks::decode(bytes);
    return std::nullopt;
}

} // namespace

BookmarkFormat detectBookmarkFormat(QByteArrayView bytes)
{
    if (const auto json = jsonBookmarksIn(bytes))
        return json->format();
    if (bytes.isEmpty())
        throw BookmarkFileError(QStringLiteral("The file is empty."));
    const auto bom = QStringConverter::encodingForData(bytes);
    const bool wideText = bom && *bom != QStringConverter::Utf8;
    // Text in UTF-8 or a legacy 8-bit set never holds a zero byte; UTF-16 and UTF-32 (which
    // browsers never write without a byte order mark) do.
    if (!wideText && bytes.contains('\0'))
        throw BookmarkFileError(QStringLiteral("The file is not a text file, so it holds no bookmarks."));
    if (wideText)
        return BookmarkFormat::Netscape; // only HTML is read in other encodings than UTF-8
    const QByteArrayView start = startOf(bytes);
    if (startsWithCaseless(start, "<!DOCTYPE NETSCAPE-Bookmark-file"))
        return BookmarkFormat::Netscape;
    if (start.startsWith('<')) {
        if (isPocketExport(start))
            return BookmarkFormat::Pocket;
        // Some services leave out the doctype; their bookmark lists are still <DL> lists.
        const QByteArray lowered = bytes.toByteArray().toLower();
        if (lowered.contains("<dl") && lowered.contains("<a "))
            return BookmarkFormat::Netscape;
        throw BookmarkFileError(QStringLiteral("The file is a web page or other markup, not a bookmark file."));
    }
    if (startsWithCsvHeader(start))
        return BookmarkFormat::Csv;
    return BookmarkFormat::PlainText;
}

BookmarkFile readBookmarkBytes(QByteArrayView bytes)
{
    if (bytes.size() > maxBookmarkFileBytes)
        throw BookmarkFileError(tooLargeText());
    if (const auto json = jsonBookmarksIn(bytes))
        return {json->format(), json->links(), {}};
    const BookmarkFormat format = detectBookmarkFormat(bytes);
    switch (format) {
    case BookmarkFormat::Netscape:
        return {format, readNetscapeBookmarks(bytes), {}};
    case BookmarkFormat::PlainText:
        return {format, readPlainTextLinks(bytes), {}};
    case BookmarkFormat::Pocket:
        return {format, readPocketExport(bytes), {}};
    case BookmarkFormat::Csv:
        return readCsvBookmarks(bytes);
    case BookmarkFormat::LorvanJson: // JSON is read above
    case BookmarkFormat::Pinboard:
    case BookmarkFormat::FirefoxJson:
    case BookmarkFormat::Chromium:
    case BookmarkFormat::FirefoxPlaces:
        break;
    }
    throw BookmarkFileError(QStringLiteral("Lorvan cannot read this kind of file yet."));
}

BookmarkFile readBookmarkFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BookmarkFileError(QStringLiteral("The file cannot be opened: %1.").arg(file.errorString()));
    if (file.size() > maxBookmarkFileBytes)
        throw BookmarkFileError(tooLargeText());
    const QByteArray bytes = file.read(maxBookmarkFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw BookmarkFileError(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    return readBookmarkBytes(bytes);
}

} // namespace lorvan
