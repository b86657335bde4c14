#include "transfer/NetscapeWriter.h"

namespace lorvan {

namespace {

// Escapes for text and for double-quoted attributes alike. A carriage return is written as a
// reference because HTML parsers turn a raw one into a line feed.
void appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        case u'\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
}

} // namespace

QByteArray writeNetscapeBookmarks(const QList<ExportedEntry> &entries)
{
    QString out = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                 "<!-- This is an automatically generated file.\n"
                                 "     It will be read and overwritten.\n"
                                 "     DO NOT EDIT! -->\n"
                                 "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                                 "<TITLE>Bookmarks</TITLE>\n"
                                 "<H1>Bookmarks</H1>\n"
                                 "<DL><p>\n");
    for (const ExportedEntry &entry : entries) {
        out += QLatin1String("    <DT><A HREF=\"");
        appendEscaped(out, entry.url);
        out += u'"';
        if (!entry.tags.isEmpty()) {
            out += QLatin1String(" TAGS=\"");
            appendEscaped(out, entry.tags.join(u','));
            out += u'"';
        }
        out += u'>';
        appendEscaped(out, entry.name);
        out += QLatin1String("</A>\n");
        if (!entry.notes.isEmpty()) {
            out += QLatin1String("    <DD>");
            appendEscaped(out, entry.notes);
            out += u'\n';
        }
    }
    out += QLatin1String("</DL><p>\n");
    return out.toUtf8();
}

} // namespace lorvan
