#pragma once

#include "LinkHealthIndex.h"
#include "bloc/Subscription.h"
#include "domain/Entry.h"
#include "storage/StoredLinkHealth.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>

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
//
// While a check runs, the results it writes are taken into the index as they come, off the
// user-interface thread, and handed over at most every `followEvery` (regrouping 100,000
// entries takes 5 to 60 ms); when a job ends, at once, on this thread: its report finds the
// view up to date.
class LinkHealthFeed : public QObject {
    Q_OBJECT

public:
    using Delivery = std::function<void(const LinkHealthIndex &)>;
    static constexpr int followEvery = 300; // milliseconds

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
    // Matches the list with the kept results off the user-interface thread; one match at a
    // time, the latest list and results taken when one ends.
    void rematch();
    QCoro::Task<> match();
    void taken(const QList<StoredLinkHealth> &results);
    // Takes the results written since into the index off this thread, then hands it over.
    QCoro::Task<> followNewer();
    // Hands over at once the index with every result written since.
    void deliverNewer();
    void deliver(const LinkHealthIndex &index);

    ServiceRegistry &m_services;
    std::shared_ptr<LinkResults> m_results;
    std::shared_ptr<JobBloc> m_jobs;
    Delivery m_deliver;
    Subscription m_jobSubscription;
    QList<Entry> m_entries;
    QList<StoredLinkHealth> m_kept;   // as last read, with the results written since
    LinkHealthIndex m_index;          // as last handed over
    QList<StoredLinkHealth> m_newer;  // written since, not yet in m_index
    QList<StoredLinkHealth> m_during; // written while a match runs, which it lacks
    QList<StoredLinkHealth> m_taking; // being taken into m_index off this thread
    quint64 m_handedOver = 0;         // indexes handed over so far
    QTimer m_following;
    bool m_started = false;
    bool m_matching = false;
    bool m_takingNow = false;
    bool m_matchWanted = false;
    quint64 m_reads = 0;
};

} // namespace lorvan
