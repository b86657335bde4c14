#include "TagCollection.h"

#include "QmlServices.h"
#include "RecordVariants.h"
#include "bloc/tags/TagBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

TagCollection::TagCollection(std::shared_ptr<TagBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const TagState &state) {
        apply(state);
        emit delivered(m_status);
    });
}

TagCollection *TagCollection::create(QQmlEngine *, QJSEngine *)
{
    return new TagCollection(QmlServices::registry().get<TagBloc>());
}

void TagCollection::refresh()
{
    m_bloc->add(TagEventRefresh{});
}

void TagCollection::createTag(const QString &name)
{
    m_bloc->add(TagEventCreateTag{NewTag{name}});
}

void TagCollection::saveTag(const QVariantMap &tag)
{
    m_bloc->add(TagEventSaveTag{tagFromVariant(tag)});
}

void TagCollection::deleteTag(const QVariantMap &tag)
{
    m_bloc->add(TagEventDeleteTag{tagFromVariant(tag)});
}

QVariantList TagCollection::toVariantListOf(const QList<Tag> &tags)
{
    return toVariantList(tags);
}

void TagCollection::apply(const TagState &state)
{
    if (const auto *data = std::get_if<TagStateData>(&state)) {
        m_tags = data->tags;
        m_status = ListStatus::Ready;
    } else if (const auto *failure = std::get_if<TagStateError>(&state)) {
        m_error = failure->error;
        m_status = ListStatus::Failed;
    } else {
        m_status = std::holds_alternative<TagStateLoading>(state) ? ListStatus::Loading : ListStatus::Initial;
    }
    emit stateChanged();
}

} // namespace lorvan
