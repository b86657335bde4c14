/*
 * Follows one tag merge through a job container that other jobs share. start() claims the job by
 * setting m_mine, apply() copies the states of a claimed job into the fields QML reads, and the
 * first state that is neither running, report nor failure gives up the claim and returns to Idle.
 * cancel() and dismiss() do nothing without a claim.
 */
#include "TagMerge.h"

#include "QmlServices.h"
#include "RecordVariants.h"
#include "bloc/jobs/JobBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

namespace {

Tag tagFromMap(const QVariantMap &map)
{
    // A key absent from the map yields an empty string.
    return Tag{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("name")).toString()};
}

} // namespace

TagMerge::TagMerge(std::shared_ptr<JobBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    // The present state is not applied: a job already in the container was not started by this
    // face.
    m_subscription = m_bloc->listen([this](const JobState &state) { apply(state); });
}

TagMerge *TagMerge::create(QQmlEngine *, QJSEngine *)
{
    return new TagMerge(QmlServices::registry().get<JobBloc>());
}

void TagMerge::start(const QVariantMap &from, const QVariantMap &into)
{
    // The container starts no job while another runs; this face then stays as it is.
    if (std::holds_alternative<JobStateRunning>(m_bloc->state())
        || std::holds_alternative<JobStateReading>(m_bloc->state()))
        return;
    // Set before the event is added, since apply() drops states while the flag is down.
    m_mine = true;
    m_bloc->add(JobEventMergeTags{tagFromMap(from), tagFromMap(into)});
}

void TagMerge::cancel()
{
    if (m_mine && m_status == Running)
        m_bloc->add(JobEventCancel{});
}

void TagMerge::dismiss()
{
    if (m_mine && (m_status == Finished || m_status == Failed))
        m_bloc->add(JobEventDismiss{});
}

void TagMerge::apply(const JobState &state)
{
    if (!m_mine)
        return;
    if (const auto *running = std::get_if<JobStateRunning>(&state)) {
        m_status = Running;
        m_step = running->step;
        m_done = running->done;
        m_total = running->total;
        m_cancelling = running->cancelling;
    } else if (const auto *report = std::get_if<JobStateReport>(&state)) {
        m_status = Finished;
        m_summary = report->report.summary();
        m_reportText = report->report.text();
    } else if (const auto *failed = std::get_if<JobStateFailed>(&state)) {
        m_status = Failed;
        m_error = failed->error;
    } else {
        // Clears the results too, so the next merge does not begin with an old summary or error.
        m_mine = false;
        m_status = Idle;
        m_step.clear();
        m_summary.clear();
        m_reportText.clear();
        m_error.clear();
        m_done = m_total = 0;
        m_cancelling = false;
    }
    emit stateChanged();
}

} // namespace lorvan
