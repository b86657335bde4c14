/*
 * Connects TagBloc to its listeners in both directions. The request methods wrap their arguments
 * in an event and add it to the bloc, returning no result; the outcome arrives as a state through
 * the subscription, where apply() stores it before announce() tells of it.
 */
#include "TagBlocAdapter.h"

#include "QmlServices.h"
#include "RecordVariants.h"
#include "bloc/tags/TagBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

TagBlocAdapter::TagBlocAdapter(std::shared_ptr<TagBloc> bloc, QObject *parent)
    : ContainerAdapter(parent)
    , m_bloc(std::move(bloc))
{
    // Takes over the state the bloc already has, without announcing it.
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const TagState &state) {
        apply(state);
        announce(classNameOf(state));
    });
}

TagBlocAdapter *TagBlocAdapter::create(QQmlEngine *, QJSEngine *)
{
    return new TagBlocAdapter(QmlServices::registry().get<TagBloc>());
}

void TagBlocAdapter::refresh()
{
    m_bloc->add(TagEventRefresh{});
}

void TagBlocAdapter::createTag(const QString &name)
{
    m_bloc->add(TagEventCreateTag{NewTag{name}});
}

void TagBlocAdapter::saveTag(const QVariantMap &tag)
{
    m_bloc->add(TagEventSaveTag{tagFromVariant(tag)});
}

void TagBlocAdapter::deleteTag(const QVariantMap &tag)
{
    m_bloc->add(TagEventDeleteTag{tagFromVariant(tag)});
}

QVariantList TagBlocAdapter::toVariantListOf(const QList<Tag> &tags)
{
    return toVariantList(tags);
}

void TagBlocAdapter::apply(const TagState &state)
{
    // Other states leave m_tags alone, so the last list stays in place after an error.
    if (const auto *data = std::get_if<TagStateData>(&state))
        m_tags = data->tags;
    else if (const auto *failure = std::get_if<TagStateError>(&state))
        m_error = failure->error;
    setState(classNameOf(state));
}

} // namespace lorvan
