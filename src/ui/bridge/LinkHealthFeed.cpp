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
    m_following.setSingleShot(true);
    m_following.setInterval(followEvery);
    connect(&m_following, &QTimer::timeout, this, [this] { followNewer(); });
}

void LinkHealthFeed::follow()
{
    if (m_started)
        return;
    m_started = true;
    m_results = m_services.get<LinkResults>();
    m_jobs = m_services.get<JobBloc>();
    m_results->listen(this, [this](const QList<StoredLinkHealth> &results) { taken(results); });
    m_jobSubscription = m_jobs->listen([this](const JobState &state) {
        if (std::holds_alternative<JobStateReport>(state)) {
            // Everything the job wrote has been told before its report: shown now, not later.
            deliverNewer();
            readResults(++m_reads);
        }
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
        rematch();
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
    // Results written after this read are told after it: they are taken in again.
    m_kept = std::move(kept);
    rematch();
}

void LinkHealthFeed::taken(const QList<StoredLinkHealth> &results)
{
    m_kept += results;
    m_newer += results;
    if (m_matching)
        m_during += results;
    if (!m_following.isActive())
        m_following.start();
}

QCoro::Task<> LinkHealthFeed::followNewer()
{
    if (m_takingNow || m_newer.isEmpty() || !m_index.isFor(m_entries))
        co_return;
    m_takingNow = true;
    m_taking = std::exchange(m_newer, {});
    const quint64 handedOver = m_handedOver;
    const LinkHealthIndex from = m_index;
    const QList<StoredLinkHealth> newer = m_taking;
    auto taking = runOffThread([from, newer] { return from.withResults(newer); });
    LinkHealthIndex index = co_await AliveAwait<LinkHealthIndex>(this, std::move(taking));
    m_takingNow = false;
    // Another index was handed over meanwhile: it holds these results, or they go again.
    if (handedOver == m_handedOver)
        deliver(index);
    else
        m_newer = std::exchange(m_taking, {}) + m_newer;
    m_taking.clear();
    if (!m_newer.isEmpty() && !m_following.isActive())
        m_following.start();
}

void LinkHealthFeed::deliverNewer()
{
    m_following.stop();
    if ((m_newer.isEmpty() && m_taking.isEmpty()) || !m_index.isFor(m_entries))
        return;
    // The results being taken in off this thread too: that index will not be handed over.
    const QList<StoredLinkHealth> newer = std::exchange(m_taking, {}) + std::exchange(m_newer, {});
    deliver(m_index.withResults(newer));
}

void LinkHealthFeed::deliver(const LinkHealthIndex &index)
{
    m_index = index;
    ++m_handedOver;
    m_deliver(m_index);
}

void LinkHealthFeed::rematch()
{
    m_matchWanted = true;
    if (!m_matching)
        match();
}

QCoro::Task<> LinkHealthFeed::match()
{
    m_matchWanted = false;
    m_matching = true;
    m_during.clear();
    const QList<Entry> entries = m_entries;
    const QList<StoredLinkHealth> kept = m_kept;
    auto building = runOffThread([entries, kept] { return LinkHealthIndex(entries, kept); });
    LinkHealthIndex index = co_await AliveAwait<LinkHealthIndex>(this, std::move(building));
    m_matching = false;
    // A newer list or newer kept results came meanwhile: matched again, this one left unshown.
    if (m_matchWanted) {
        match();
        co_return;
    }
    // What is being taken in off this thread is in the list read or among the results since.
    m_newer.clear();
    m_taking.clear();
    m_following.stop();
    deliver(index.withResults(std::exchange(m_during, {})));
}

} // namespace lorvan
