#include "EntryCollection.h"

#include "BackgroundRelease.h"
#include "QmlServices.h"
#include "RecordVariants.h"
#include "bloc/entries/EntriesBloc.h"
#include "registry/ServiceRegistry.h"

#include <utility>

namespace lorvan {

namespace {

Entry entryFromMap(const QVariantMap &map)
{
    Entry entry;
    entry.id = map.value(QStringLiteral("id")).toString();
    entry.name = map.value(QStringLiteral("name")).toString();
    entry.url = map.value(QStringLiteral("url")).toString();
    const QVariant notes = map.value(QStringLiteral("notes"));
    if (notes.isValid() && !notes.isNull())
        entry.notes = notes.toString();
    entry.tags = tagsFromVariant(map.value(QStringLiteral("tags")));
    return entry;
}

NewEntry newEntryFromMap(const QVariantMap &map)
{
    NewEntry entry;
    entry.name = map.value(QStringLiteral("name")).toString();
    entry.url = map.value(QStringLiteral("url")).toString();
    entry.notes = map.value(QStringLiteral("notes")).toString();
    entry.tags = tagsFromVariant(map.value(QStringLiteral("tags")));
    return entry;
}

} // namespace

EntryCollection::EntryCollection(std::shared_ptr<EntriesBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const EntriesState &state) {
        apply(state);
        emit delivered(m_status);
    });
}

EntryCollection *EntryCollection::create(QQmlEngine *, QJSEngine *)
{
    return new EntryCollection(QmlServices::registry().get<EntriesBloc>());
}

void EntryCollection::refresh()
{
    m_bloc->add(EntriesEventRefresh{});
}

void EntryCollection::createEntry(const QVariantMap &entry)
{
    m_bloc->add(EntriesEventCreateEntry{newEntryFromMap(entry)});
}

void EntryCollection::saveEntry(const QVariantMap &entry)
{
    m_bloc->add(EntriesEventSaveEntry{entryFromMap(entry)});
}

void EntryCollection::deleteEntry(const QVariantMap &entry)
{
    m_bloc->add(EntriesEventDeleteEntry{entryFromMap(entry)});
}

QVariantMap EntryCollection::entryWithUrl(const QString &url, const QString &exceptId) const
{
    if (url.trimmed().isEmpty())
        return {};
    const std::optional<int> row = m_duplicates.otherRowWithUrl(url, exceptId);
    return row ? toVariantMap(m_duplicates.entries().at(*row)) : QVariantMap();
}

void EntryCollection::apply(const EntriesState &state)
{
    if (const auto *data = std::get_if<EntriesStateData>(&state)) {
        m_entries = data->entries;
        if (!m_duplicates.entries().isSharedWith(m_entries) || m_entries.isEmpty())
            releaseInBackground(std::exchange(m_duplicates, DuplicateIndex(m_entries)));
        m_status = ListStatus::Ready;
    } else if (const auto *failure = std::get_if<EntriesStateError>(&state)) {
        m_error = failure->error;
        m_status = ListStatus::Failed;
    } else {
        m_status = std::holds_alternative<EntriesStateLoading>(state) ? ListStatus::Loading : ListStatus::Initial;
    }
    emit stateChanged();
}

} // namespace lorvan
