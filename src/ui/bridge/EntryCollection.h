#pragma once

#include "ContainerFace.h"
#include "domain/DuplicateIndex.h"
#include "ListStatus.h"
#include "bloc/entries/EntriesState.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class EntriesBloc;

// QML face of EntriesBloc. `entries` is the list of the latest EntriesStateData as a
// QList<Entry> in a QVariant (hand it to an EntryFilterModel); `error` the text of the
// latest EntriesStateError. Records go in as maps with the record's field names:
// {name, url, notes, tags} for a new entry, plus "id" for an existing one; "tags" is a list
// of {id, name} maps, "notes" null or missing when there are none.
class EntryCollection : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(lorvan::ListStatus::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(QVariant entries READ entries NOTIFY stateChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    explicit EntryCollection(std::shared_ptr<EntriesBloc> bloc, QObject *parent = nullptr);
    static EntryCollection *create(QQmlEngine *, QJSEngine *);

    ListStatus::Value status() const { return m_status; }
    QVariant entries() const { return QVariant::fromValue(m_entries); }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    QString error() const { return m_error; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void createEntry(const QVariantMap &entry);
    Q_INVOKABLE void saveEntry(const QVariantMap &entry);
    Q_INVOKABLE void deleteEntry(const QVariantMap &entry);

    // The first entry of the list, other than the one with the id `exceptId` (empty for a new
    // entry), whose URL is the same address as `url` (see normaliseUrl), as a record map; an
    // empty map when there is none. One look-up in an index built off the user-interface
    // thread with each list, so it can run at every key press.
    Q_INVOKABLE QVariantMap entryWithUrl(const QString &url, const QString &exceptId) const;

signals:
    void delivered(lorvan::ListStatus::Value status);

private:
    void apply(const EntriesState &state);

    std::shared_ptr<EntriesBloc> m_bloc;
    ListStatus::Value m_status = ListStatus::Initial;
    QList<Entry> m_entries;
    DuplicateIndex m_duplicates;
    QString m_error;
};

} // namespace lorvan
