#pragma once

#include "ContainerFace.h"
#include "ListStatus.h"
#include "bloc/tags/TagState.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class TagBloc;

// QML face of TagBloc. `tags` is the list of the latest TagStateData as {id, name} maps in
// the server's order, `tagRecords` the same list as a QList<Tag> in a QVariant (for the C++
// models); `error` the text of the latest TagStateError. A tag goes in as an {id, name} map.
class TagCollection : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(lorvan::ListStatus::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(QVariantList tags READ tags NOTIFY stateChanged)
    Q_PROPERTY(QVariant tagRecords READ tagRecords NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    explicit TagCollection(std::shared_ptr<TagBloc> bloc, QObject *parent = nullptr);
    static TagCollection *create(QQmlEngine *, QJSEngine *);

    ListStatus::Value status() const { return m_status; }
    QVariantList tags() const { return toVariantListOf(m_tags); }
    QVariant tagRecords() const { return QVariant::fromValue(m_tags); }
    QString error() const { return m_error; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void createTag(const QString &name);
    Q_INVOKABLE void saveTag(const QVariantMap &tag);
    Q_INVOKABLE void deleteTag(const QVariantMap &tag);

signals:
    void delivered(lorvan::ListStatus::Value status);

private:
    static QVariantList toVariantListOf(const QList<Tag> &tags);
    void apply(const TagState &state);

    std::shared_ptr<TagBloc> m_bloc;
    ListStatus::Value m_status = ListStatus::Initial;
    QList<Tag> m_tags;
    QString m_error;
};

} // namespace lorvan
