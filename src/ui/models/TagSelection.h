#pragma once

#include "domain/Tag.h"

#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The tags a user has picked, in the order of picking. Picking a tag again removes it.
// Tags are told apart by id only: a renamed tag is still the same pick.
class TagSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList ids READ ids NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY selectionChanged)
    Q_PROPERTY(QString closedText READ closedText NOTIFY selectionChanged)
    Q_PROPERTY(QString listText READ listText NOTIFY selectionChanged)
    // The picks in pick order.
    Q_PROPERTY(QList<lorvan::Tag> tagList READ tags WRITE setTags NOTIFY selectionChanged)

public:
    explicit TagSelection(QObject *parent = nullptr);

    const QList<Tag> &tags() const { return m_tags; }
    void setTags(const QList<Tag> &tags);

    QStringList ids() const;
    int count() const { return static_cast<int>(m_tags.size()); }
    // What the closed selector shows: "Tags" for none, else the names joined by " , ".
    QString closedText() const;
    // The names as a list reads, "travel, linux"; empty for none.
    QString listText() const;

    void toggle(const Tag &tag);
    Q_INVOKABLE void toggle(const QString &id, const QString &name) { toggle(Tag{id, name}); }
    Q_INVOKABLE bool contains(const QString &id) const;

    // Follows a fresh tag list: picks whose id is gone are dropped, the rest take their current
    // names. Without this, a deleted tag would keep filtering with no way to unpick it.
    Q_INVOKABLE void keepOnly(const QList<lorvan::Tag> &available);

signals:
    void selectionChanged();

private:
    QList<Tag> m_tags;
};

} // namespace lorvan
