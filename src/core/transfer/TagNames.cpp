#include "transfer/TagNames.h"

namespace lorvan {

void addTag(QStringList &tags, QStringView name)
{
    const QStringView trimmed = name.trimmed();
    if (!trimmed.isEmpty() && !tags.contains(trimmed))
        tags << trimmed.toString();
}

QStringList tagNamesIn(QStringView text, QChar separator)
{
    QStringList tags;
    for (const QStringView part : text.tokenize(separator))
        addTag(tags, part);
    return tags;
}

} // namespace lorvan
