#include "transfer/CsvReader.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/TagNames.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace lorvan {

namespace {

// The records of a table one by one. A record ends at a line break (CRLF, LF or a lone CR)
// outside quotes; a quoted field may hold commas, line breaks and doubled quotes. A quote
// inside an unquoted field is kept as it is, as spreadsheets do. The table is read in its
// UTF-8 bytes (the commas, quotes and line breaks that shape it are ASCII) and fields are
// views of them: a table of 100,000 rows then makes strings only of the columns that are used.
class CsvRecords {
public:
    using Fields = QList<QByteArrayView>;

    explicit CsvRecords(QByteArrayView utf8)
        : m_text(utf8.startsWith("\xEF\xBB\xBF") ? utf8.sliced(3) : utf8)
    {
    }

    // Reads the next record into fields, valid until the next call; false at the end.
    bool next(Fields &fields)
    {
        fields.clear();
        m_unescaped.clear();
        if (m_at >= m_text.size())
            return false;
        ++m_row;
        const qsizetype size = m_text.size();
        while (true) {
            qsizetype start = m_at;
            while (start < size && (m_text[start] == ' ' || m_text[start] == '\t'))
                ++start;
            if (start < size && m_text[start] == '"') {
                m_at = start + 1;
                fields.append(quotedField());
            } else {
                qsizetype end = m_at;
                while (end < size && !endsField(m_text[end]))
                    ++end;
                fields.append(m_text.sliced(m_at, end - m_at));
                m_at = end;
            }
            if (m_at >= size)
                return true;
            const char separator = m_text[m_at++];
            if (separator == ',')
                continue;
            if (separator == '\r' && m_at < size && m_text[m_at] == '\n')
                ++m_at;
            return true;
        }
    }

private:
    static bool endsField(char c) { return c == ',' || c == '\n' || c == '\r'; }

    // From after the opening quote to after the closing one and any blanks after it. Only a
    // field with doubled quotes needs bytes of its own.
    QByteArrayView quotedField()
    {
        const qsizetype size = m_text.size();
        const qsizetype from = m_at;
        bool doubled = false;
        while (true) {
            const qsizetype quote = m_text.indexOf('"', m_at);
            if (quote < 0) {
                throw BookmarkFileError(
                    QStringLiteral("Row %1 of the table has a quote that is never closed.").arg(m_row));
            }
            m_at = quote + 1;
            if (m_at < size && m_text[m_at] == '"') {
                doubled = true;
                ++m_at;
                continue;
            }
            break;
        }
        const QByteArrayView raw = m_text.sliced(from, m_at - 1 - from);
        while (m_at < size && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
        if (m_at < size && !endsField(m_text[m_at])) {
            throw BookmarkFileError(
                QStringLiteral("Row %1 of the table has text after the closing quote of a field.").arg(m_row));
        }
        if (!doubled)
            return raw;
        m_unescaped.append(raw.toByteArray().replace("\"\"", "\""));
        return m_unescaped.last();
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
    // The row of the record read last, as a spreadsheet counts them: the header is row 1 and
    // blank lines count.
    qsizetype m_row = 0;
    QList<QByteArray> m_unescaped; // the fields of the current record that needed bytes of their own
};

// Whether the bytes are UTF-8 throughout, checked a slice at a time so that a large table is
// not held twice.
bool isValidUtf8(QByteArrayView bytes)
{
    constexpr qsizetype slice = 64 * 1024;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QList<QChar> buffer(decoder.requiredSpace(slice));
    for (qsizetype at = 0; at < bytes.size() && !decoder.hasError(); at += slice)
        decoder.appendToBuffer(buffer.data(), bytes.sliced(at, std::min(slice, bytes.size() - at)));
    if (decoder.hasError())
        return false;
    // The decoder waits for the rest of a character cut short at the very end: not valid either.
    qsizetype lead = bytes.size() - 1;
    int following = 0;
    while (lead >= 0 && following < 3 && (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80) {
        --lead;
        ++following;
    }
    if (lead < 0)
        return true;
    const unsigned char first = static_cast<unsigned char>(bytes[lead]);
    const int needed = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    return following >= needed;
}

using Names = std::initializer_list<QStringView>;
const Names csvUrlHeaders = {u"url", u"href", u"link"};
const Names csvNameHeaders = {u"title", u"name"};
const Names csvNotesHeaders = {u"note", u"notes", u"excerpt", u"extended", u"selection"};
const Names csvTagsHeaders = {u"tags", u"labels"};
const Names csvFolderHeaders = {u"folder", u"collection"};

bool isOneOfHeaders(const QString &header, Names names)
{
    return std::find(names.begin(), names.end(), QStringView(header)) != names.end();
}

// The column of the first name the header row has, by the order of the names; -1 if none.
qsizetype csvColumnOf(const QStringList &headers, Names names)
{
    for (const QStringView name : names) {
        if (const qsizetype column = headers.indexOf(name); column >= 0)
            return column;
    }
    return -1;
}

// Which column becomes what, from the header row.
struct CsvColumns {
    qsizetype url = -1;
    qsizetype name = -1;
    QList<qsizetype> notes; // in the table's order
    qsizetype tags = -1;
    qsizetype folder = -1;

    explicit CsvColumns(const QStringList &headers)
    {
        url = csvColumnOf(headers, csvUrlHeaders);
        name = csvColumnOf(headers, csvNameHeaders);
        // Where a table names its links in a title column, a description is about the link;
        // where it has none (as Pinboard's and Delicious's tables), the description is the name.
        const qsizetype description = headers.indexOf(u"description");
        if (name < 0)
            name = description;
        for (qsizetype column = 0; column < headers.size(); ++column) {
            if (isOneOfHeaders(headers[column], csvNotesHeaders) || (column == description && column != name))
                notes.append(column);
        }
        tags = csvColumnOf(headers, csvTagsHeaders);
        folder = csvColumnOf(headers, csvFolderHeaders);
    }
};

using Fields = CsvRecords::Fields;

QByteArrayView csvField(const Fields &fields, qsizetype column)
{
    return column >= 0 && column < fields.size() ? fields[column] : QByteArrayView();
}

QString textOfField(const Fields &fields, qsizetype column)
{
    return QString::fromUtf8(csvField(fields, column));
}

QString joinedNotes(const Fields &fields, const QList<qsizetype> &columns)
{
    QString notes;
    for (const qsizetype column : columns) {
        const QString text = textOfField(fields, column);
        if (text.trimmed().isEmpty())
            continue;
        if (!notes.isEmpty())
            notes += QStringLiteral("\n\n");
        notes += text;
    }
    return notes;
}

// A folder may be written as a path ("Reading/Later", as Raindrop.io writes nested
// collections): each part becomes a folder inside the one before, so each can become a tag.
QList<BookmarkFolder> foldersOfPath(QStringView path)
{
    QList<BookmarkFolder> folders;
    for (const QStringView part : path.tokenize(u'/')) {
        const QString name = part.trimmed().toString();
        if (!name.isEmpty())
            folders.append(BookmarkFolder{name, false});
    }
    return folders;
}

// Blank, also when the blanks are no-break spaces or others beyond ASCII.
bool isBlankField(QByteArrayView field)
{
    const QByteArrayView trimmed = field.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (static_cast<unsigned char>(trimmed[0]) < 0x80)
        return false;
    return QString::fromUtf8(trimmed).trimmed().isEmpty();
}

bool isBlankRecord(const Fields &fields)
{
    return std::all_of(fields.begin(), fields.end(), isBlankField);
}

// Quoted as the screens quote names (the tags to be created), so a header with a comma reads as one.
QString quotedHeader(const QString &header)
{
    return u'\u201c' + header + u'\u201d';
}

// How the tags column was read, for the preview.
enum class TagCells { SeparatedByCommas, SeparatedByBars, JsonLists };

QString tagCellsDetail(TagCells cells)
{
    switch (cells) {
    case TagCells::SeparatedByBars:
        return QStringLiteral(" → tags (separated by |)");
    case TagCells::JsonLists:
        return QStringLiteral(" → tags (as JSON lists)");
    case TagCells::SeparatedByCommas:
        break;
    }
    return QStringLiteral(" → tags (separated by commas)");
}

// For the preview, one short paragraph: which column became what, and which were left.
QString columnDetails(const QStringList &written, const CsvColumns &columns, TagCells tagCells)
{
    QStringList used;
    QStringList unused;
    for (qsizetype column = 0; column < written.size(); ++column) {
        const QString header = quotedHeader(written[column].trimmed());
        if (column == columns.url)
            used << header + QStringLiteral(" → address");
        else if (column == columns.name)
            used << header + QStringLiteral(" → name");
        else if (columns.notes.contains(column))
            used << header + QStringLiteral(" → notes");
        else if (column == columns.tags)
            used << header + tagCellsDetail(tagCells);
        else if (column == columns.folder)
            used << header + QStringLiteral(" → folder");
        else if (!written[column].trimmed().isEmpty())
            unused << header;
    }
    QString details = QStringLiteral("Columns: ") + used.join(QStringLiteral(", "));
    // The paragraph stays short even for a table of many columns.
    constexpr qsizetype namedUnused = 8;
    if (unused.size() > namedUnused + 1) {
        const qsizetype more = unused.size() - namedUnused;
        unused.resize(namedUnused);
        unused << QStringLiteral("and %1 more").arg(more);
    }
    if (!unused.isEmpty())
        details += QStringLiteral("; not used: ") + unused.join(QStringLiteral(", "));
    return details + u'.';
}

QStringList csvHeaderNames(const QStringList &written)
{
    QStringList names;
    names.reserve(written.size());
    for (const QString &header : written)
        names << header.trimmed().toLower();
    return names;
}

// Spreadsheets may write a first line "sep=," naming the separator, before the header.
bool isSeparatorLine(const Fields &fields)
{
    return fields.size() == 2 && fields[0].compare("sep=", Qt::CaseInsensitive) == 0 && fields[1].isEmpty();
}

// The header row as it is written, skipping blank lines before it; empty for no header.
QStringList headerRow(CsvRecords &records)
{
    Fields fields;
    while (records.next(fields) && (isBlankRecord(fields) || isSeparatorLine(fields))) { }
    QStringList written;
    for (const QByteArrayView field : std::as_const(fields))
        written << QString::fromUtf8(field);
    return written;
}

} // namespace

bool startsWithCsvHeader(QByteArrayView utf8)
{
    // A header row is short: its start is enough.
    CsvRecords records(utf8.first(std::min<qsizetype>(utf8.size(), 64 * 1024)));
    QStringList names;
    try {
        names = csvHeaderNames(headerRow(records));
    } catch (const BookmarkFileError &) {
        return false;
    }
    // A header row names columns; a line holding an address is a link, even with ",url" in it.
    return std::any_of(names.begin(), names.end(),
                       [](const QString &name) { return isOneOfHeaders(name, csvUrlHeaders); })
        && std::none_of(names.begin(), names.end(), [](const QString &name) { return name.contains(u"://"); });
}

BookmarkFile readCsvBookmarks(QByteArrayView utf8)
{
    if (!isValidUtf8(utf8))
        throw BookmarkFileError(QStringLiteral("The file is not valid UTF-8 text."));
    CsvRecords records(utf8);
    const QStringList written = headerRow(records);
    const CsvColumns columns(csvHeaderNames(written));
    if (columns.url < 0)
        throw BookmarkFileError(QStringLiteral("The table has no column of addresses (url, href or link)."));

    QList<BookmarkLink> links;
    // The tag cells that are no JSON list, by link: split once the separator is known.
    struct SeparatedTags {
        qsizetype link;
        QString text;
    };
    QList<SeparatedTags> separated;
    bool jsonLists = false;
    // Rows of one folder tend to follow each other: they share its list.
    QByteArray lastPath;
    QList<BookmarkFolder> lastFolders;
    Fields fields;
    while (records.next(fields)) {
        if (isBlankRecord(fields))
            continue;
        const QByteArrayView path = csvField(fields, columns.folder);
        if (path != lastPath) {
            lastFolders = foldersOfPath(QString::fromUtf8(path));
            lastPath = path.toByteArray();
        }
        links.append(BookmarkLink{textOfField(fields, columns.name),
                                  textOfField(fields, columns.url).trimmed(),
                                  joinedNotes(fields, columns.notes),
                                  {},
                                  lastFolders,
                                  {}});
        QString tags = textOfField(fields, columns.tags);
        if (std::optional<QStringList> listed = tagNamesInJsonList(tags)) {
            links.last().tags = std::move(*listed);
            jsonLists = true;
        } else if (!tags.trimmed().isEmpty()) {
            separated.append(SeparatedTags{links.size() - 1, std::move(tags)});
        }
    }
    if (links.isEmpty())
        throw BookmarkFileError(QStringLiteral("The file holds no links."));
    // Pocket separates tags with "|", most others with commas; a file keeps to one of them. A
    // JSON list has no say: "|" may be part of a name there.
    const bool bars = std::any_of(separated.begin(), separated.end(),
                                  [](const SeparatedTags &cell) { return cell.text.contains(u'|'); });
    const QChar separator = bars ? u'|' : u',';
    for (const SeparatedTags &cell : std::as_const(separated))
        links[cell.link].tags = tagNamesIn(cell.text, separator);
    const TagCells tagCells = jsonLists && separated.isEmpty() ? TagCells::JsonLists
        : bars                                                 ? TagCells::SeparatedByBars
                                                               : TagCells::SeparatedByCommas;
    return BookmarkFile{BookmarkFormat::Csv, std::move(links), columnDetails(written, columns, tagCells)};
}

} // namespace lorvan
