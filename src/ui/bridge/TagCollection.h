#pragma once

#include "ContainerFace.h"
#include "ListStatus.h"
#include "TagListModel.h"
#include "bloc/tags/TagState.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class EntriesBloc;
class TagBloc;

// QML face of TagBloc. `tags` is the list of the latest TagStateData in the server's order;
// `shown` the model of the tag page's grid, which this face feeds in C++ with the tags and,
// for its Unused view, with the entries EntriesBloc delivers; `error` the text of the latest
// TagStateError.
class TagCollection : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(lorvan::ListStatus::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(QList<lorvan::Tag> tags READ tags NOTIFY stateChanged)
    Q_PROPERTY(lorvan::TagListModel *shown READ shown CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    TagCollection(std::shared_ptr<TagBloc> bloc, std::shared_ptr<EntriesBloc> entries, QObject *parent = nullptr);
    static TagCollection *create(QQmlEngine *, QJSEngine *);

    ListStatus::Value status() const { return m_status; }
    const QList<Tag> &tags() const { return m_tags; }
    TagListModel *shown() const { return m_shown; }
    QString error() const { return m_error; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void createTag(const QString &name);
    Q_INVOKABLE void saveTag(const lorvan::Tag &tag);
    Q_INVOKABLE void deleteTag(const lorvan::Tag &tag);

signals:
    void delivered(lorvan::ListStatus::Value status);

private:
    void apply(const TagState &state);

    std::shared_ptr<TagBloc> m_bloc;
    std::shared_ptr<EntriesBloc> m_entries;
    Subscription m_entriesSubscription;
    ListStatus::Value m_status = ListStatus::Initial;
    QList<Tag> m_tags;
    TagListModel *m_shown;
    QString m_error;
};

} // namespace lorvan
