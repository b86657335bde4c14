/*
 * Runs one probe per distinct link and decides when each result may be reported. run() fills the
 * gate's queue and suspends; the gate calls start() for each link it lets through, and that
 * launches a check(). A finished check goes through judge(), which hands the result over, holds it
 * back or sets it aside, and then looks again at the held links, the pause and the end of the run.
 * The last check wakes run(), and settle() decides what was set aside.
 */
#include "linkhealth/LinkChecker.h"

#include "http/HttpClient.h"
#include "linkhealth/LinkProbe.h"
#include "linkhealth/LinkVerdict.h"
#include "linkhealth/NetworkWatch.h"

#include <QSet>

#include <coroutine>

namespace lorvan {

// Shared by the checks of one run, so that they may outlive the checker's caller.
struct LinkChecker::Run : std::enable_shared_from_this<Run> {
    std::shared_ptr<ProbeContext> context = std::make_shared<ProbeContext>();
    std::shared_ptr<NetworkWatch> network;
    QMetaObject::Connection watching;
    LinkChecker::Progress progress;
    LinkChecker::Checked checked;
    QList<LinkCheck> results;
    int total = 0;
    int done = 0;
    int underWay = 0;
    // Failures waiting for a sign that the network works.
    QList<ProbedLink> held;
    // Links sent to another site, waiting for the end of the run: a sign-in page shows only
    // by the many sites sent to it.
    QList<ProbedLink> sentElsewhere;
    bool paused = false;
    LinkRunEnd end;
    std::coroutine_handle<> waiter; // run(), until the last check has ended

    bool isOver() const { return underWay == 0 && !context->gate->hasQueuedLinks(); }
    void start(const QString &url);
    void endIfOver();
    static QCoro::Task<> check(std::shared_ptr<Run> run, QString url);

    void judge(ProbedLink probed);
    bool stands(const ProbedLink &probed) const;
    void handOver(const LinkCheck &check);
    void releaseHeld();
    void pauseOrStop();
    void watchNetwork();
    void stop(LinkRunEnd::Stop why);
    void settle();

    // Awaited by run(). A run already over, such as one with no links, does not suspend; otherwise
    // the handle is kept for endIfOver() to resume.
    struct Ending {
        Run *run;
        bool await_ready() const { return run->isOver(); }
        void await_suspend(std::coroutine_handle<> waiting) { run->waiter = waiting; }
        void await_resume() const { }
    };
};

void LinkChecker::Run::start(const QString &url)
{
    // Counted before check() is called, since the gate has already taken the link off its queue
    // and check() itself counts it down again.
    ++underWay;
    // Runs up to its first request; the task is let go and ends on its own.
    check(shared_from_this(), url);
}

void LinkChecker::Run::endIfOver()
{
    // Without a waiter, run() has not suspended yet and will see isOver() itself, or it was
    // resumed already; the exchange below makes sure that happens once.
    if (!isOver() || !waiter)
        return;
    // From the event loop: the last check is still in its own frame here.
    QMetaObject::invokeMethod(
        context->gate.get(), [waiting = std::exchange(waiter, {})] { waiting.resume(); }, Qt::QueuedConnection);
}

// Both parameters are taken by value, so the coroutine's frame keeps the run and the URL alive
// until the check ends, even if the checker is gone.
QCoro::Task<> LinkChecker::Run::check(std::shared_ptr<Run> run, QString url)
{
    QCoro::Task<std::optional<ProbedLink>> probing = probeLink(run->context, url);
    std::optional<ProbedLink> result = co_await probing;
    // Taken off before the calls below, which read the count: the last check must see 0, not
    // itself.
    --run->underWay;
    if (result) {
        ++run->done;
        run->judge(std::move(*result));
        if (run->progress)
            run->progress(run->done, run->total);
    }
    // Release first, so that pauseOrStop() counts only failures still held; endIfOver() comes
    // last, because a stop may just have emptied the queue.
    run->releaseHeld();
    run->pauseOrStop();
    run->endIfOver();
}

// The answer rests on evidence shared by the whole run, so a link refused now may pass after a
// later check; releaseHeld() and settle() ask again.
bool LinkChecker::Run::stands(const ProbedLink &probed) const
{
    if (!probed.failure)
        return true;
    if (*probed.failure == TransportError::Cause::HostNotFound)
        return context->evidence.someNameLookedUp();
    // A certificate or a secure channel gone wrong is Unsure already: nothing to hold back.
    return probed.check.health == LinkHealth::Unsure || context->evidence.someSiteAnswered();
}

void LinkChecker::Run::judge(ProbedLink probed)
{
    // Tested first, so a redirected link waits for settle() even if it would already stand.
    if (!RunEvidence::otherSiteAddresses(probed.check.redirects).isEmpty())
        sentElsewhere.append(std::move(probed));
    else if (!stands(probed))
        held.append(std::move(probed));
    else
        handOver(probed.check);
}

void LinkChecker::Run::handOver(const LinkCheck &check)
{
    results.append(check);
    if (checked)
        checked(check);
}

void LinkChecker::Run::releaseHeld()
{
    for (auto waiting = held.begin(); waiting != held.end();) {
        if (stands(*waiting)) {
            handOver(waiting->check);
            waiting = held.erase(waiting);
        } else {
            ++waiting;
        }
    }
}

void LinkChecker::Run::pauseOrStop()
{
    // With pauseAfter at 8, the eighth held failure without an answer pauses the queue, and an
    // answer from a check still under way reopens it.
    const bool answered = context->evidence.someSiteAnswered();
    if (paused && answered) {
        paused = false;
        context->gate->holdNewLinks(false);
    } else if (!paused && !answered && held.size() >= LinkChecker::pauseAfter) {
        paused = true;
        context->gate->holdNewLinks(true);
    }
    // Paused links stay queued, so isOver() would remain false with nothing left to change it;
    // stopping drops them and lets the run end.
    if (paused && underWay == 0)
        stop(LinkRunEnd::Stop::Offline);
}

void LinkChecker::Run::watchNetwork()
{
    // Held weakly, so that the connection does not keep the run alive.
    const auto look = [weakRun = weak_from_this()] {
        const auto run = weakRun.lock();
        if (!run)
            return;
        if (run->network->reach() == NetworkWatch::Reach::Disconnected)
            run->stop(LinkRunEnd::Stop::Offline);
        else if (run->network->isBehindPortal())
            run->stop(LinkRunEnd::Stop::BehindPortal);
    };
    watching = QObject::connect(network.get(), &NetworkWatch::changed, context->gate.get(), look);
    // The signal reports changes only; this call catches a computer that is already disconnected
    // or behind a portal.
    look();
}

void LinkChecker::Run::stop(LinkRunEnd::Stop why)
{
    // The first reason is kept, and a run cancelled by the user gets none.
    if (context->cancelled)
        return;
    end.stop = why;
    context->cancelled = true;
    context->gate->cancel();
    context->http->abortAll();
    // With no check under way, none will end later to wake run(), so it is done here.
    endIfOver();
}

// Runs once all checks have ended, because whether an address is a portal depends on how many
// sites were sent to it.
void LinkChecker::Run::settle()
{
    QObject::disconnect(watching);
    const RunEvidence &evidence = context->evidence;
    for (ProbedLink &probed : sentElsewhere) {
        QString portal;
        for (const QString &address : RunEvidence::otherSiteAddresses(probed.check.redirects)) {
            if (portal.isEmpty() && evidence.isPortal(address))
                portal = address;
        }
        // The portal's verdict replaces the probe's own, and the final URL is cleared because it
        // describes the redirect, not the link.
        if (!portal.isEmpty()) {
            const Verdict verdict = portalVerdict(portal);
            probed.check.health = verdict.health;
            probed.check.reason = verdict.reason;
            probed.check.finalUrl.clear();
            handOver(probed.check);
        } else if (stands(probed)) {
            handOver(probed.check);
        } else {
            end.unjudged.append(probed.check.url);
        }
    }
    sentElsewhere.clear();
    for (const ProbedLink &probed : std::as_const(held))
        end.unjudged.append(probed.check.url);
    held.clear();
    end.portals = evidence.portals();
}

LinkChecker::LinkChecker(LinkCheckOptions options)
    : m_options(std::move(options))
{
}

LinkChecker::~LinkChecker()
{
    cancel();
}

void LinkChecker::setProgress(Progress progress)
{
    m_progress = std::move(progress);
}

void LinkChecker::setChecked(Checked checked)
{
    m_checked = std::move(checked);
}

void LinkChecker::cancel()
{
    // Never reset: a cancel before run() is applied when it starts, and later runs of this checker
    // are cancelled too.
    m_cancelled = true;
    if (!m_run)
        return;
    m_run->context->cancelled = true;
    m_run->context->gate->cancel();
    m_run->context->http->abortAll();
    m_run->endIfOver();
}

bool LinkChecker::isCancelled() const
{
    return m_cancelled;
}

LinkRunEnd LinkChecker::runEnd() const
{
    return m_run ? m_run->end : LinkRunEnd{};
}

QCoro::Task<QList<LinkCheck>> LinkChecker::run(QStringList urls)
{
    auto run = std::make_shared<Run>();
    m_run = run;
    // Copied, so callbacks set from here on affect the next run, not this one.
    run->progress = m_progress;
    run->checked = m_checked;
    run->network = m_options.network ? m_options.network : NetworkWatch::platform();
    ProbeContext &context = *run->context;
    context.options = m_options;
    context.http = std::make_shared<HttpClient>();
    // The run owns the gate and the gate stores this callback; a shared pointer in it would be a
    // cycle that is never freed.
    std::weak_ptr<Run> weakRun = run;
    context.gate = std::make_unique<HostGate>(m_options.perHost, m_options.inAll, [weakRun](const QString &url) {
        if (const auto alive = weakRun.lock())
            alive->start(url);
    });

    QSet<QString> seen;
    for (const QString &url : std::as_const(urls)) {
        if (!seen.contains(url)) {
            seen.insert(url);
            context.gate->addLink(url);
        }
    }
    // Distinct URLs: a, b, a gives 2. Setting it after addLink() is in time, as the gate starts
    // links from the event loop.
    run->total = int(seen.size());
    if (m_cancelled) {
        context.cancelled = true;
        context.gate->cancel();
    }
    if (run->progress)
        run->progress(0, run->total);
    // A stop in here finds no waiter yet; the await below then sees the run as over and goes
    // straight on.
    run->watchNetwork();

    co_await Run::Ending{run.get()};
    run->settle();
    co_return run->results;
}

} // namespace lorvan
