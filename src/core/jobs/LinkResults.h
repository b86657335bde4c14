#pragma once

#include "domain/Entry.h"
#include "storage/StoredLinkHealth.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace lorvan {

class ApiRepository;

// Whose results: the server URL and the user name the session was signed in with.
struct LinkAccount {
    QString serverUrl;
    QString userName;

    bool operator==(const LinkAccount &) const = default;
};

// The results of link checks of the account signed in, for the jobs and the containers. The
// store (LinkHealthStore) is used on one thread of this service's own, one call after
// another, never on the user-interface thread; it is opened at the first call that needs it
// and closed when the account changes or the user signs out.
//
// Every call names the account it is for, as follow() gave it: a call for an account that
// is no longer the one signed in does nothing (reads give nothing back), so a job that
// outlives its session never writes into another account's results. Reads and forgetting
// do not create a file for an account that has none yet.
//
// Failures of the store are thrown by the awaited calls; recordSoon() logs them instead.
class LinkResults {
public:
    explicit LinkResults(std::shared_ptr<ApiRepository> repository);
    ~LinkResults(); // waits for the call under way, then closes the store on its thread

    LinkResults(const LinkResults &) = delete;
    LinkResults &operator=(const LinkResults &) = delete;

    // The account the session is signed in to now, or nothing when signed out (and the store
    // is then closed). Called when the session may have changed, and at the start of a job.
    QCoro::Task<std::optional<LinkAccount>> follow();
    // The user has signed out: the store is closed (after the calls already asked).
    void signedOut();

    // Opens the account's store, making it if need be: a job that will write its results
    // fails at its start when they cannot be kept, rather than losing them at its end.
    QCoro::Task<> prepare(LinkAccount account);
    QCoro::Task<QHash<QString, StoredLinkHealth>> resultsFor(LinkAccount account, QStringList urls);
    QCoro::Task<QSet<QString>> checkedSince(LinkAccount account, QDateTime since);
    QCoro::Task<QList<StoredLinkHealth>> all(LinkAccount account);
    QCoro::Task<> record(LinkAccount account, QList<StoredLinkHealth> results);
    QCoro::Task<> forget(LinkAccount account, QStringList urls);
    QCoro::Task<> forgetAll(LinkAccount account);
    // Forgets every result of the account signed in now ("Forget results").
    QCoro::Task<> forgetAllOfSession();
    // Forgets the results of the links of entries just deleted, where no entry in `kept`
    // (the collection without them) has the same link.
    QCoro::Task<> forgetDeleted(QStringList deletedUrls, QList<Entry> kept);

    // Keeps a result without waiting: results given while a write is under way are written
    // together by the next one.
    void recordSoon(const LinkAccount &account, StoredLinkHealth result);
    // Ends when everything given to recordSoon() so far has been written.
    QCoro::Task<> settle();

    // Told of the results just written, by record() or recordSoon(), on the thread that made
    // this service, in the order they were written, and before settle() or record() ends: a
    // view can show a check's results as they come. Told while `receiver` lives.
    using Recorded = std::function<void(const QList<StoredLinkHealth> &results)>;
    void listen(QObject *receiver, Recorded listener);

private:
    struct Shared;
    struct Worker;
    struct Listeners;

    static QCoro::Task<std::optional<LinkAccount>> followSession(std::shared_ptr<Shared> shared);
    static QCoro::Task<> forgetInSession(std::shared_ptr<Shared> shared, QStringList urls, bool everything);
    static QCoro::Task<> forgetOn(std::shared_ptr<Shared> shared, LinkAccount account, QStringList urls,
                                  bool everything);

    std::shared_ptr<Shared> m_shared;
};

// The links among `candidates` that no entry in `kept` has (compared normalised): the ones
// whose results may go.
QStringList urlsToForget(const QStringList &candidates, const QList<Entry> &kept);

} // namespace lorvan
