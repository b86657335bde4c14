#pragma once

#include "ContainerFace.h"
#include "EntryFilterModel.h"
#include "ListStatus.h"
#include "bloc/entries/EntriesState.h"
#include "domain/DuplicateIndex.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class EntriesBloc;
class LinkHealthFeed;

// QML face of EntriesBloc. `shown` is the model of the entries the list page shows: every
// entry of the latest EntriesStateData passes into it here, in C++, and the page only binds
// it and sets its filters. `error` is the text of the latest EntriesStateError.
class EntryCollection : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(lorvan::ListStatus::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(lorvan::EntryFilterModel *shown READ shown CONSTANT)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    explicit EntryCollection(std::shared_ptr<EntriesBloc> bloc, QObject *parent = nullptr);
    static EntryCollection *create(QQmlEngine *, QJSEngine *);

    ListStatus::Value status() const { return m_status; }
    EntryFilterModel *shown() const { return m_shown; }
    const QList<Entry> &entries() const { return m_duplicates.entries(); }
    int entryCount() const { return static_cast<int>(entries().size()); }
    QString error() const { return m_error; }

    Q_INVOKABLE void refresh();
    // A new entry; the form always has notes, if only an empty text.
    Q_INVOKABLE void createEntry(const QString &name, const QString &url, const QString &notes,
                                 const QList<lorvan::Tag> &tags);
    Q_INVOKABLE void saveEntry(const lorvan::Entry &entry);
    Q_INVOKABLE void deleteEntry(const lorvan::Entry &entry);

    // The first entry of the list, other than the one with the id `exceptId` (empty for a new
    // entry), whose URL is the same address as `url` (see normaliseUrl); an entry with an
    // empty id when there is none. One look-up in the index the Duplicates view uses too,
    // built off the user-interface thread with each list, so it can run at every key press.
    Q_INVOKABLE lorvan::Entry entryWithUrl(const QString &url, const QString &exceptId) const;
    // The Link health view is shown: the kept results of link checks are read and matched
    // with the entries, now and with every new list or ended job (see LinkHealthFeed).
    // Turning `shown.linkHealthOnly` on does the same.
    Q_INVOKABLE void showLinkHealth();
    // Forgets every kept result of link checks of the account signed in ("Forget results");
    // linkResultsForgotten tells when it is done, with an error text if it failed.
    Q_INVOKABLE void forgetLinkResults();

signals:
    void delivered(lorvan::ListStatus::Value status);
    void linkResultsForgotten(const QString &error);

private:
    void apply(const EntriesState &state);

    std::shared_ptr<EntriesBloc> m_bloc;
    ListStatus::Value m_status = ListStatus::Initial;
    DuplicateIndex m_duplicates;
    EntryFilterModel *m_shown;
    LinkHealthFeed *m_linkHealth = nullptr; // feeds the Link health view; made by create()
    QString m_error;
};

} // namespace lorvan
