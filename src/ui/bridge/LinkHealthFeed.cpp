#include "LinkHealthFeed.h"

#include "bloc/AliveAwait.h"
#include "bloc/jobs/JobBloc.h"
#include "jobs/LinkResults.h"
#include "registry/ServiceRegistry.h"
#include "repository/OffThread.h"

#include <QDebug>

namespace lorvan {

LinkHealthFeed::LinkHealthFeed(ServiceRegistry &services, Delivery deliver, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_deliver(std::move(deliver))
{
}

void LinkHealthFeed::follow()
{
    if (m_started)
        return;
    m_started = true;
    m_results = m_services.get<LinkResults>();
    m_jobs = m_services.get<JobBloc>();
    m_jobSubscription = m_jobs->listen([this](const JobState &state) {
        if (std::holds_alternative<JobStateReport>(state))
            readResults(++m_reads);
    });
}

void LinkHealthFeed::start()
{
    follow();
    // Each showing reads again: another window may have checked meanwhile.
    readResults(++m_reads);
}

QCoro::Task<> LinkHealthFeed::forgetAll()
{
    follow();
    QString error;
    try {
        co_await AliveAwait<void>(this, m_results->forgetAllOfSession());
    } catch (const std::exception &failure) {
        qWarning("The results of link checks could not be forgotten: %s", failure.what());
        error = QStringLiteral("The results of link checks could not be forgotten: the file that keeps them "
                               "cannot be written.");
    }
    readResults(++m_reads);
    emit forgotten(error);
}

void LinkHealthFeed::setEntries(const QList<Entry> &entries)
{
    m_entries = entries;
    if (m_started)
        match(++m_matches);
}

QCoro::Task<> LinkHealthFeed::readResults(quint64 round)
{
    QList<StoredLinkHealth> kept;
    try {
        const std::optional<LinkAccount> account
            = co_await AliveAwait<std::optional<LinkAccount>>(this, m_results->follow());
        if (account)
            kept = co_await AliveAwait<QList<StoredLinkHealth>>(this, m_results->all(*account));
    } catch (const std::exception &error) {
        // The view then shows every link as not checked; the store says why in the log.
        qWarning("The results of link checks could not be read: %s", error.what());
    }
    if (round != m_reads)
        co_return;
    m_kept = std::move(kept);
    co_await match(++m_matches);
}

QCoro::Task<> LinkHealthFeed::match(quint64 round)
{
    const QList<Entry> entries = m_entries;
    const QList<StoredLinkHealth> kept = m_kept;
    auto building = runOffThread([entries, kept] { return LinkHealthIndex(entries, kept); });
    LinkHealthIndex index = co_await AliveAwait<LinkHealthIndex>(this, std::move(building));
    // A newer list or newer results are being matched: this one is stale.
    if (round != m_matches)
        co_return;
    m_deliver(index);
}

} // namespace lorvan
