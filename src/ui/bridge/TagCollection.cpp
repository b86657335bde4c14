/*
 * Turns TagBloc's states into a status, a tag list and an error text for QML, and keeps the grid's
 * model supplied from two blocs. Requests go out as events and return nothing; their effect comes
 * back through the listener, which runs apply() and then emits delivered().
 */
#include "TagCollection.h"

#include "QmlServices.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/tags/TagBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

namespace {

void takeEntries(TagListModel &model, const EntriesState &state)
{
    // Other entry states are skipped, so the model keeps the entries it was last given.
    if (const auto *data = std::get_if<EntriesStateData>(&state))
        model.setEntries(data->entries);
}

} // namespace

TagCollection::TagCollection(std::shared_ptr<TagBloc> bloc, std::shared_ptr<EntriesBloc> entries, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
    , m_entries(std::move(entries))
    , m_shown(new TagListModel(this))
{
    // Fills the fields from the present state; delivered() is emitted from the listener, not for
    // this first state.
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const TagState &state) {
        apply(state);
        emit delivered(m_status);
    });
    takeEntries(*m_shown, m_entries->state());
    m_entriesSubscription = m_entries->listen([this](const EntriesState &state) { takeEntries(*m_shown, state); });
}

TagCollection *TagCollection::create(QQmlEngine *, QJSEngine *)
{
    return new TagCollection(QmlServices::registry().get<TagBloc>(), QmlServices::registry().get<EntriesBloc>());
}

void TagCollection::refresh()
{
    m_bloc->add(TagEventRefresh{});
}

void TagCollection::createTag(const QString &name)
{
    m_bloc->add(TagEventCreateTag{NewTag{name}});
}

void TagCollection::saveTag(const Tag &tag)
{
    m_bloc->add(TagEventSaveTag{tag});
}

void TagCollection::deleteTag(const Tag &tag)
{
    m_bloc->add(TagEventDeleteTag{tag});
}

void TagCollection::apply(const TagState &state)
{
    if (const auto *data = std::get_if<TagStateData>(&state)) {
        m_tags = data->tags;
        // The model gets the tags before stateChanged() goes out, so both agree when QML reads
        // them.
        m_shown->setTags(m_tags);
        m_status = ListStatus::Ready;
    } else if (const auto *failure = std::get_if<TagStateError>(&state)) {
        m_error = failure->error;
        m_status = ListStatus::Failed;
    } else {
        // Tags and error text are kept here, so the previous list stays readable during a reload.
        m_status = std::holds_alternative<TagStateLoading>(state) ? ListStatus::Loading : ListStatus::Initial;
    }
    emit stateChanged();
}

} // namespace lorvan
