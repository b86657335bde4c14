#include "browsers/IniSections.h"

namespace lorvan {

std::optional<QString> IniSection::value(QStringView key) const
{
    for (auto it = values.crbegin(); it != values.crend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return std::nullopt;
}

QList<IniSection> readIniSections(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QList<IniSection> sections;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed(); // also drops the \r of CRLF lines
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // A damaged heading still ends the section before it, so that its lines are not
            // taken for that section's.
            const qsizetype close = line.indexOf(u']');
            const QStringView name = close > 0 ? line.sliced(1, close - 1).trimmed() : QStringView();
            sections.append(IniSection{name.toString(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || sections.isEmpty())
            continue;
        sections.last().values.append(
            {line.first(equals).trimmed().toString(), line.sliced(equals + 1).trimmed().toString()});
    }
    return sections;
}

} // namespace lorvan
