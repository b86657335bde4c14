/*
 * Sends QML's requests to EntriesBloc as events and learns the outcome from the states it
 * delivers, so no request changes the list here directly. Each state passes through apply(), which
 * indexes a new list, hands it to the shown model and the link health feed, and sets the status
 * before the signals go out. The feed is made in create(); a collection built by the constructor
 * alone has none, hence the null checks.
 */
#include "EntryCollection.h"

#include "BackgroundRelease.h"
#include "LinkHealthFeed.h"
#include "QmlServices.h"
#include "bloc/entries/EntriesBloc.h"
#include "registry/ServiceRegistry.h"

#include <utility>

namespace lorvan {

EntryCollection::EntryCollection(std::shared_ptr<EntriesBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
    , m_shown(new EntryFilterModel(this))
{
    // Applied directly, so the state current at construction sets the properties without a
    // delivered signal.
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const EntriesState &state) {
        apply(state);
        emit delivered(m_status);
    });
}

EntryCollection *EntryCollection::create(QQmlEngine *, QJSEngine *)
{
    ServiceRegistry &services = QmlServices::registry();
    auto *collection = new EntryCollection(services.get<EntriesBloc>());
    collection->m_linkHealth = new LinkHealthFeed(
        services, [shown = collection->shown()](const LinkHealthIndex &index) { shown->setLinkHealth(index); },
        collection);
    // The constructor applied its state before the feed existed, so the entries already held are
    // handed over here.
    collection->m_linkHealth->setEntries(collection->entries());
    connect(collection->m_shown, &EntryFilterModel::linkHealthOnlyChanged, collection, [collection] {
        if (collection->m_shown->linkHealthOnly())
            collection->showLinkHealth();
    });
    connect(collection->m_linkHealth, &LinkHealthFeed::forgotten, collection, &EntryCollection::linkResultsForgotten);
    return collection;
}

void EntryCollection::showLinkHealth()
{
    if (m_linkHealth)
        m_linkHealth->start();
}

// Without a feed this does nothing, and linkResultsForgotten does not follow.
void EntryCollection::forgetLinkResults()
{
    if (m_linkHealth)
        m_linkHealth->forgetAll();
}

void EntryCollection::refresh()
{
    m_bloc->add(EntriesEventRefresh{});
}

void EntryCollection::createEntry(const QString &name, const QString &url, const QString &notes, const QList<Tag> &tags)
{
    m_bloc->add(EntriesEventCreateEntry{NewEntry{name, url, notes, tags}});
}

void EntryCollection::saveEntry(const Entry &entry)
{
    m_bloc->add(EntriesEventSaveEntry{entry});
}

void EntryCollection::deleteEntry(const Entry &entry)
{
    m_bloc->add(EntriesEventDeleteEntry{entry});
}

Entry EntryCollection::entryWithUrl(const QString &url, const QString &exceptId) const
{
    if (url.trimmed().isEmpty())
        return {};
    // An optional rather than a plain number, because row 0 is a valid match.
    const std::optional<int> row = m_duplicates.otherRowWithUrl(url, exceptId);
    return row ? entries().at(*row) : Entry();
}

void EntryCollection::apply(const EntriesState &state)
{
    // isSharedWith compares storage, not contents: an equal list with its own storage is indexed
    // again, and so is every empty list.
    if (const auto *data = std::get_if<EntriesStateData>(&state)) {
        // The same list again (a state passed on without new data) keeps its index.
        if (!data->entries.isSharedWith(entries()) || data->entries.isEmpty()) {
            // The new index is in place before the old one is handed off, and the model and the
            // feed are then filled from the new one.
            releaseInBackground(std::exchange(m_duplicates, DuplicateIndex(data->entries)));
            m_shown->setEntriesOf(m_duplicates);
            if (m_linkHealth)
                m_linkHealth->setEntries(m_duplicates.entries());
        }
        m_status = ListStatus::Ready;
    } else if (const auto *failure = std::get_if<EntriesStateError>(&state)) {
        // The entries of the last data state stay in place on failure and while loading. The error
        // text is not cleared by later states, so it describes the present only while the status
        // is Failed.
        m_error = failure->error;
        m_status = ListStatus::Failed;
    } else {
        m_status = std::holds_alternative<EntriesStateLoading>(state) ? ListStatus::Loading : ListStatus::Initial;
    }
    emit stateChanged();
}

} // namespace lorvan
