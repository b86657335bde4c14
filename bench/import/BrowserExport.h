/*
 * Builds a Netscape bookmark file in memory, the same bytes for the same number of links. Each
 * link's folder, site, tags and notes follow from its index alone.
 */
#pragma once

#include <QByteArray>

namespace lorvan::bench {

// A browser-shaped export: folders of 500 links, one to three of 50 tags, notes on every fifth.
inline QByteArray browserExport(int links)
{
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=UTF-8\">\n"
                      "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
                      "    <DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks bar</H3>\n    <DL><p>\n";
    for (int i = 0; i < links; ++i) {
        // Link 0 opens Folder 0; link 500 closes it and opens Folder 1. The last folder is closed
        // after the loop.
        if (i % 500 == 0) {
            if (i > 0)
                html += "        </DL><p>\n";
            html += "        <DT><H3 ADD_DATE=\"1700000000\">Folder " + QByteArray::number(i / 500)
                + "</H3>\n        <DL><p>\n";
        }
        // Link 3 gets "tag-3,tag-1" and link 4 only "tag-4"; at multiples of 75 both names are the
        // same, as with "tag-25,tag-25" for link 75.
        QByteArray tags = "tag-" + QByteArray::number(i % 50);
        if (i % 3 == 0)
            tags += ",tag-" + QByteArray::number((i / 3) % 50);
        // The index in the path keeps every URL distinct although only 97 sites occur.
        html += "            <DT><A HREF=\"https://site" + QByteArray::number(i % 97) + ".example/page/"
            + QByteArray::number(i) + "?ref=bench&amp;n=" + QByteArray::number(i) + "\" ADD_DATE=\"1700000000\" TAGS=\""
            + tags + "\">Page " + QByteArray::number(i) + " &amp; its title</A>\n";
        if (i % 5 == 0)
            html += "            <DD>Notes of page " + QByteArray::number(i) + ", with &lt;markup&gt; and ünïcödé.\n";
    }
    html += "        </DL><p>\n    </DL><p>\n</DL><p>\n";
    return html;
}

} // namespace lorvan::bench
