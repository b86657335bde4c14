/*
 * Gathers tag names from a text: tagNamesIn first tries it as a JSON list and splits it at the
 * separator only when that gives no answer. Both ways pass each name through addTag, whose
 * comparison is case-sensitive, so "AI" and "ai" both stay.
 */
#include "transfer/TagNames.h"

#include "errors/Error.h"
#include "json/Document.h"

namespace lorvan {

void addTag(QStringList &tags, QStringView name)
{
    const QStringView trimmed = name.trimmed();
    if (!trimmed.isEmpty() && !tags.contains(trimmed))
        tags << trimmed.toString();
}

std::optional<QStringList> tagNamesInJsonList(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // Most texts are told apart by their first and last character, without decoding.
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    try {
        const json::Document list = json::Document::decode(trimmed.toUtf8());
        QStringList tags;
        for (const json::Value name : list.root().elements()) {
            if (!name.isString())
                return std::nullopt;
            addTag(tags, name.toQString());
        }
        return tags;
    } catch (const Error &) {
        return std::nullopt; // no valid JSON
    }
}

QStringList tagNamesIn(QStringView text, QChar separator)
{
    // An empty list is an answer too: "[]" ends here without tags, while "[ai, interp]" is split
    // at a comma into "[ai" and "interp]".
    if (std::optional<QStringList> listed = tagNamesInJsonList(text))
        return std::move(*listed);
    QStringList tags;
    for (const QStringView part : text.tokenize(separator))
        addTag(tags, part);
    return tags;
}

} // namespace lorvan
