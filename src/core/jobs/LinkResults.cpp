/*
 * Keeps the link check results of one account at a time, running each use of the store as a call
 * on a pool of one thread. The worker hands out the store only when the account named by the call
 * is the one it follows. Awaited methods hold the shared state until their call has ended and get
 * its value or exception back through an outcome object. Results given without waiting gather in a
 * locked list that one queued flush empties. Written results are posted to the listeners on the
 * thread of `home`.
 */
#include "jobs/LinkResults.h"

#include "domain/UrlNormalisation.h"
#include "repository/ApiRepository.h"
#include "repository/OffThread.h"
#include "storage/LinkHealthStore.h"

#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>
#include <utility>

namespace lorvan {

// Lives on the thread that made the service, and is used there only: the worker posts to it.
struct LinkResults::Listeners {
    QObject home;
    QList<std::pair<QPointer<QObject>, Recorded>> listeners;

    // Called on the worker's thread, once results are written.
    void tell(QList<StoredLinkHealth> results)
    {
        // `home` is the context of the call: one still queued when it is destroyed is dropped, so
        // the captured `this` is not used after its end.
        QMetaObject::invokeMethod(
            &home,
            [this, results = std::move(results)] {
                listeners.removeIf([](const auto &listener) { return listener.first.isNull(); });
                // A listener may add another while it is told.
                const auto now = listeners;
                for (const auto &[receiver, listener] : now) {
                    // Tested again for each one, as a listener told earlier in this loop may have
                    // destroyed a later receiver.
                    if (receiver)
                        listener(results);
                }
            },
            Qt::QueuedConnection);
    }
};

// Everything here but the pool itself is touched on the pool's one thread only, except the
// queue of results to write, which has a lock of its own.
struct LinkResults::Worker {
    Listeners *listeners = nullptr;
    QThreadPool pool;
    std::optional<LinkAccount> account; // whose results may be used now
    std::optional<LinkHealthStore> store;

    std::mutex lock;
    // Each result carries its own account, since the account followed may change before the flush
    // runs.
    QList<std::pair<LinkAccount, StoredLinkHealth>> pending;
    // True from the first result queued until a flush takes the list, so at most one flush waits
    // at a time.
    bool flushQueued = false;

    // One thread makes the calls run one by one in the order queued; the store and `account` have
    // no lock and rely on it.
    Worker() { pool.setMaxThreadCount(1); }

    // The store of `wanted` when it is still the account signed in; opened now if needed,
    // and made only when `create` (reading an account's results never leaves a file behind).
    LinkHealthStore *storeFor(const LinkAccount &wanted, bool create)
    {
        if (!account || !(*account == wanted))
            return nullptr;
        if (!store) {
            if (!create && !QFile::exists(LinkHealthStore::pathForAccount(wanted.serverUrl, wanted.userName)))
                return nullptr;
            store.emplace(LinkHealthStore::forAccount(wanted.serverUrl, wanted.userName));
        }
        // Points into `store`, so it holds only until the next follow(): use it within the call
        // that asked for it.
        return &*store;
    }

    void follow(const std::optional<LinkAccount> &now)
    {
        if (account == now)
            return;
        // storeFor() compares accounts only and does not ask whose store is open, so a store left
        // open here would be handed out for the next account.
        store.reset();
        account = now;
    }

    void flush()
    {
        QList<std::pair<LinkAccount, StoredLinkHealth>> batch;
        {
            // Held for the swap alone, so recordSoon() does not wait for a write. The flag is
            // cleared under the same lock: a result added after the swap sees false and queues a
            // new flush.
            std::lock_guard guard(lock);
            batch.swap(pending);
            flushQueued = false;
        }
        // Results of one job come for one account: written in one transaction per run of it.
        for (qsizetype start = 0; start < batch.size();) {
            qsizetype end = start;
            QList<StoredLinkHealth> results;
            // Takes neighbours with the same account: for accounts A, A, B, A the runs are 0 to 2,
            // 2 to 3 and 3 to 4, which keeps the order of writing.
            while (end < batch.size() && batch[end].first == batch[start].first)
                results.append(batch[end++].second);
            // Nobody awaits a flush, so a failure can only be logged; caught inside the loop, it
            // leaves the following runs to be tried.
            try {
                if (LinkHealthStore *kept = storeFor(batch[start].first, true)) {
                    kept->record(results);
                    listeners->tell(results);
                }
            } catch (const std::exception &error) {
                qWarning("The results of %lld link checks could not be kept: %s", qlonglong(results.size()),
                         error.what());
            }
            start = end;
        }
    }
};

// Owned jointly by the service and by its unfinished tasks. `listeners` is declared before
// `worker`, so it is destroyed after the worker that points to it.
struct LinkResults::Shared {
    std::shared_ptr<ApiRepository> repository;
    Listeners listeners;
    std::unique_ptr<Worker> worker = std::make_unique<Worker>();

    Shared() { worker->listeners = &listeners; }

    ~Shared()
    {
        // Closed where it was used, after the calls already queued; nothing is told after.
        Worker *kept = worker.get();
        kept->pool.start([kept] { kept->store.reset(); });
        // The queued calls hold plain pointers to the worker, so it must not be destroyed before
        // the last of them has ended.
        kept->pool.waitForDone();
    }
};

namespace {

template<class Value> using Outcome = detail::OffThreadOutcome<Value>;

// Plain code on purpose: g++ 12 mishandles capturing lambdas inside coroutine bodies.
template<class Work> QFuture<std::shared_ptr<Outcome<std::invoke_result_t<Work>>>> startOn(QThreadPool *pool, Work work)
{
    using Result = Outcome<std::invoke_result_t<Work>>;
    return QtConcurrent::run(pool, [work = std::move(work)]() mutable {
        auto outcome = std::make_shared<Result>();
        // Whatever is thrown travels inside the outcome, to be met by the task that awaits it and
        // not on the pool's thread.
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
}

// Holds the service's state until the call has ended, so that the pool outlives it.
template<class Value, class Keep> QCoro::Task<Value> awaitOn(Keep keep, QFuture<std::shared_ptr<Outcome<Value>>> future)
{
    // Named first rather than created inside the co_await, as g++ 12 may destroy such temporaries
    // twice.
    QCoro::Task<Value> taking = detail::takeOutcome(std::move(future));
    Value value = co_await taking;
    // Let go before the caller resumes, as a finished task may be kept for long; after an
    // exception the hold ends with the coroutine's frame.
    keep.reset();
    co_return value;
}

// Like awaitOn(), for calls without a result. Those return true merely because the outcome needs a
// value to hold.
template<class Value, class Keep> QCoro::Task<> awaitDone(Keep keep, QFuture<std::shared_ptr<Outcome<Value>>> future)
{
    QCoro::Task<Value> taking = detail::takeOutcome(std::move(future));
    co_await taking;
    keep.reset();
}

} // namespace

LinkResults::LinkResults(std::shared_ptr<ApiRepository> repository)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->repository = std::move(repository);
}

LinkResults::~LinkResults() = default;

QCoro::Task<std::optional<LinkAccount>> LinkResults::follow()
{
    return followSession(m_shared);
}

// Static, with the state passed by value: after a co_await the LinkResults itself may be gone, so
// nothing here may use `this`.
QCoro::Task<std::optional<LinkAccount>> LinkResults::followSession(std::shared_ptr<Shared> shared)
{
    const bool signedIn = co_await shared->repository->hasToken();
    const std::optional<QString> url = co_await shared->repository->getPresavedUrl();
    const std::optional<QString> user = co_await shared->repository->getPresavedUsername();
    std::optional<LinkAccount> account;
    // If one part is lacking the account stays empty, and following that closes the store.
    if (signedIn && url && user && !url->isEmpty() && !user->isEmpty())
        account = LinkAccount{*url, *user};
    Worker *worker = shared->worker.get();
    // Queued like every call: those asked before still see the account they were asked for.
    worker->pool.start([worker, account] { worker->follow(account); });
    // Given back without waiting for the switch: a call the caller makes next is queued behind it.
    co_return account;
}

void LinkResults::signedOut()
{
    Worker *worker = m_shared->worker.get();
    worker->pool.start([worker] { worker->follow(std::nullopt); });
}

// Not a coroutine itself: the work is queued before the task is returned, so calls run in the
// order they are made, not in the order they are awaited. The other methods built on startOn() do
// the same.
QCoro::Task<> LinkResults::prepare(LinkAccount account)
{
    Worker *worker = m_shared->worker.get();
    return awaitDone(m_shared, startOn(&worker->pool, [worker, account] {
                         worker->storeFor(account, true);
                         return true;
                     }));
}

QCoro::Task<QHash<QString, StoredLinkHealth>> LinkResults::resultsFor(LinkAccount account, QStringList urls)
{
    Worker *worker = m_shared->worker.get();
    return awaitOn(m_shared, startOn(&worker->pool, [worker, account, urls] {
                       // Null when the account has changed or has no file yet; the caller gets an
                       // empty result in both cases.
                       LinkHealthStore *store = worker->storeFor(account, false);
                       return store ? store->resultsFor(urls) : QHash<QString, StoredLinkHealth>();
                   }));
}

QCoro::Task<QSet<QString>> LinkResults::checkedSince(LinkAccount account, QDateTime since)
{
    Worker *worker = m_shared->worker.get();
    return awaitOn(m_shared, startOn(&worker->pool, [worker, account, since] {
                       LinkHealthStore *store = worker->storeFor(account, false);
                       return store ? store->checkedSince(since) : QSet<QString>();
                   }));
}

QCoro::Task<QList<StoredLinkHealth>> LinkResults::all(LinkAccount account)
{
    Worker *worker = m_shared->worker.get();
    return awaitOn(m_shared, startOn(&worker->pool, [worker, account] {
                       LinkHealthStore *store = worker->storeFor(account, false);
                       return store ? store->all() : QList<StoredLinkHealth>();
                   }));
}

QCoro::Task<> LinkResults::record(LinkAccount account, QList<StoredLinkHealth> results)
{
    Worker *worker = m_shared->worker.get();
    return awaitDone(m_shared, startOn(&worker->pool, [worker, account, results] {
                         if (LinkHealthStore *store = worker->storeFor(account, true)) {
                             store->record(results);
                             // Reached only if the write did not throw, and posted before this
                             // call ends.
                             worker->listeners->tell(results);
                         }
                         return true;
                     }));
}

// Listeners are told of written results only, not of forgotten ones.
QCoro::Task<> LinkResults::forget(LinkAccount account, QStringList urls)
{
    Worker *worker = m_shared->worker.get();
    return awaitDone(m_shared, startOn(&worker->pool, [worker, account, urls] {
                         if (LinkHealthStore *store = worker->storeFor(account, false))
                             store->forget(urls);
                         return true;
                     }));
}

QCoro::Task<> LinkResults::forgetAll(LinkAccount account)
{
    return forgetOn(m_shared, std::move(account), {}, true);
}

// `urls` is ignored when `everything` is set.
QCoro::Task<> LinkResults::forgetOn(std::shared_ptr<Shared> shared, LinkAccount account, QStringList urls,
                                    bool everything)
{
    Worker *worker = shared->worker.get();
    return awaitDone(shared, startOn(&worker->pool, [worker, account, urls, everything] {
                         if (LinkHealthStore *store = worker->storeFor(account, false)) {
                             if (everything)
                                 store->forgetAll();
                             else
                                 store->forget(urls);
                         }
                         return true;
                     }));
}

QCoro::Task<> LinkResults::forgetAllOfSession()
{
    return forgetInSession(m_shared, {}, true);
}

QCoro::Task<> LinkResults::forgetDeleted(QStringList deletedUrls, QList<Entry> kept)
{
    return forgetInSession(m_shared, urlsToForget(deletedUrls, kept), false);
}

QCoro::Task<> LinkResults::forgetInSession(std::shared_ptr<Shared> shared, QStringList urls, bool everything)
{
    // An empty list means nothing to do only when `everything` is false, since
    // forgetAllOfSession() passes one too.
    if (!everything && urls.isEmpty())
        co_return;
    QCoro::Task<std::optional<LinkAccount>> following = followSession(shared);
    const std::optional<LinkAccount> account = co_await following;
    if (!account)
        co_return;
    // The account may change again before this runs; storeFor() then gives no store and nothing is
    // forgotten.
    QCoro::Task<> forgetting = forgetOn(shared, *account, urls, everything);
    co_await forgetting;
}

QStringList urlsToForget(const QStringList &candidates, const QList<Entry> &kept)
{
    QSet<QString> held;
    for (const Entry &entry : kept)
        held.insert(normaliseUrl(entry.url));
    QStringList gone;
    QSet<QString> seen;
    for (const QString &url : candidates) {
        const QString link = normaliseUrl(url);
        if (!held.contains(link) && !seen.contains(link)) {
            seen.insert(link);
            // Kept as the candidate spelled it, not normalised. Of two candidates with one
            // normalised form, the first is returned and the second skipped.
            gone.append(url);
        }
    }
    return gone;
}

void LinkResults::recordSoon(const LinkAccount &account, StoredLinkHealth result)
{
    Worker *worker = m_shared->worker.get();
    bool start = false;
    {
        std::lock_guard guard(worker->lock);
        worker->pending.append({account, std::move(result)});
        // The exchange gives the old flag, so of 50 results added before the flush runs, only the
        // first queues it.
        start = !std::exchange(worker->flushQueued, true);
    }
    if (start)
        worker->pool.start([worker] { worker->flush(); });
}

QCoro::Task<> LinkResults::settle()
{
    // The pool runs its calls in order: this one ends after every write queued before it.
    Worker *worker = m_shared->worker.get();
    return awaitDone(m_shared, startOn(&worker->pool, [] { return true; }));
}

void LinkResults::listen(QObject *receiver, Recorded listener)
{
    // The list has no lock, so this must be called on the thread that made the service.
    m_shared->listeners.listeners.append({receiver, std::move(listener)});
}

} // namespace lorvan
