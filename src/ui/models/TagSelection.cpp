/*
 * Holds the picks in one list and derives the ids and texts from it on each call, so nothing has
 * to be kept in step. Changes to the list end in selectionChanged, which all the properties share.
 * setTags() emits even for an equal list, while keepOnly() stays silent when nothing changed.
 */
#include "TagSelection.h"

#include <QHash>

namespace lorvan {

TagSelection::TagSelection(QObject *parent)
    : QObject(parent)
{
}

void TagSelection::setTags(const QList<Tag> &tags)
{
    m_tags = tags;
    emit selectionChanged();
}

QStringList TagSelection::ids() const
{
    QStringList result;
    result.reserve(m_tags.size());
    for (const Tag &tag : m_tags)
        result.append(tag.id);
    return result;
}

namespace {

QStringList namesOf(const QList<Tag> &tags)
{
    QStringList names;
    names.reserve(tags.size());
    for (const Tag &tag : tags)
        names.append(tag.name);
    return names;
}

} // namespace

QString TagSelection::closedText() const
{
    if (m_tags.isEmpty())
        return QStringLiteral("Tags");
    return namesOf(m_tags).join(QStringLiteral(" , "));
}

QString TagSelection::listText() const
{
    return namesOf(m_tags).join(QStringLiteral(", "));
}

void TagSelection::toggle(const Tag &tag)
{
    // removeOne() answers false when no equal tag was held, so one call both tests and unpicks. A
    // tag picked again after removal goes to the end of the order.
    if (!m_tags.removeOne(tag))
        m_tags.append(tag);
    emit selectionChanged();
}

bool TagSelection::contains(const QString &id) const
{
    for (const Tag &tag : m_tags) {
        if (tag.id == id)
            return true;
    }
    return false;
}

void TagSelection::keepOnly(const QList<Tag> &available)
{
    QHash<QString, QString> currentNames;
    currentNames.reserve(available.size());
    for (const Tag &tag : available)
        currentNames.insert(tag.id, tag.name);

    QList<Tag> kept;
    for (const Tag &tag : m_tags) {
        const auto found = currentNames.constFind(tag.id);
        if (found != currentNames.cend())
            kept.append(Tag{tag.id, *found});
    }
    // `kept` holds picks in their old order, so equal sizes mean none was dropped and position i
    // has the same id in both lists; only the names are left to compare.
    bool same = kept.size() == m_tags.size();
    for (qsizetype i = 0; same && i < kept.size(); ++i)
        same = kept[i].name == m_tags[i].name;
    if (same)
        return;
    m_tags = kept;
    emit selectionChanged();
}

} // namespace lorvan
