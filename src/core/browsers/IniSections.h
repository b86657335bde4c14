#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace lorvan {

// One [section] of an INI file with its key=value lines, keys exactly as written.
struct IniSection {
    QString name;
    QList<std::pair<QString, QString>> values;

    // The value of the last line with that key, as a later line overrides an earlier one.
    std::optional<QString> value(QStringView key) const;
};

// The sections of an INI file as Firefox writes its profiles.ini: UTF-8, one key=value per
// line, blanks around keys and values ignored, ';' and '#' lines comments. Anything else
// (lines before the first section, lines without '=', broken bytes) is passed over, so
// that a damaged file still gives what can be read of it.
QList<IniSection> readIniSections(QByteArrayView bytes);

} // namespace lorvan
