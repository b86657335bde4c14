#pragma once

#include "LinkHealthIndex.h"
#include "bloc/Subscription.h"
#include "domain/Entry.h"
#include "storage/StoredLinkHealth.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace lorvan {

class JobBloc;
class LinkResults;
class ServiceRegistry;

// Keeps the list page's Link health view fed: once the view was asked for, the kept results
// of the account signed in are read (off the user-interface thread) and matched with each new
// list of entries, and read again whenever a job ends (a check records results, a mend or a
// deletion forgets some). Each index is handed to `deliver`, built for the very list given.
class LinkHealthFeed : public QObject {
    Q_OBJECT

public:
    using Delivery = std::function<void(const LinkHealthIndex &)>;

    // The services are looked up when the view is first asked for, not before: a user who
    // never opens it makes none of them at sign-in.
    LinkHealthFeed(ServiceRegistry &services, Delivery deliver, QObject *parent = nullptr);

    // The view is shown: from now on the results are read and kept matched.
    void start();
    // A new list of entries arrived.
    void setEntries(const QList<Entry> &entries);
    // Forgets every result of the account signed in, then shows the view without them.
    QCoro::Task<> forgetAll();

signals:
    // forgetAll() is done: `error` says why it failed, empty when it did not.
    void forgotten(const QString &error);

private:
    void follow();
    QCoro::Task<> readResults(quint64 round);
    QCoro::Task<> match(quint64 round);

    ServiceRegistry &m_services;
    std::shared_ptr<LinkResults> m_results;
    std::shared_ptr<JobBloc> m_jobs;
    Delivery m_deliver;
    Subscription m_jobSubscription;
    QList<Entry> m_entries;
    QList<StoredLinkHealth> m_kept;
    bool m_started = false;
    quint64 m_reads = 0;
    quint64 m_matches = 0;
};

} // namespace lorvan
