#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"

#include "GridSelection.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The tags of the tag grid, one row per tag in the given order, with the roles "id", "name"
// and "tag" (the record, to hand to a form or a confirmation). The tags container's face feeds
// it the tags and the entries (TagCollection.shown). With `unusedOnly` it shows only the tags
// that no entry carries, so that the user can find and delete them.
// A new list that holds the same tags with the same names as the current one changes
// nothing, so the grid keeps its cards while the container passes through its loading state.
class TagListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool unusedOnly READ unusedOnly WRITE setUnusedOnly NOTIFY unusedOnlyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, TagRole };

    explicit TagListModel(QObject *parent = nullptr);

    const QList<Tag> &tags() const { return m_tags; }
    void setTags(const QList<Tag> &tags);

    bool unusedOnly() const { return m_unusedOnly; }
    void setUnusedOnly(bool only);
    void setEntries(const QList<Entry> &entries);

    // The rows shown.
    int count() const { return static_cast<int>(m_shown.size()); }
    // The tag at `row`, or a tag with an empty id.
    Q_INVOKABLE lorvan::Tag tagAt(int row) const;
    // The tags of the picked cards in the grid's order.
    Q_INVOKABLE QList<lorvan::Tag> tagsOf(lorvan::GridSelection *selection) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void unusedOnlyChanged();
    void countChanged();

private:
    static bool sameTagsAndNames(const QList<Tag> &a, const QList<Tag> &b);

    void showTags();

    QList<Tag> m_tags;
    QList<Tag> m_shown;
    QList<Entry> m_entries;
    bool m_unusedOnly = false;
};

} // namespace lorvan
