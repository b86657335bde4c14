#include "linkhealth/LinkChecker.h"

#include "http/HttpClient.h"
#include "linkhealth/LinkProbe.h"

#include <QSet>

#include <coroutine>

namespace lorvan {

// Shared by the checks of one run, so that they may outlive the checker's caller.
struct LinkChecker::Run : std::enable_shared_from_this<Run> {
    std::shared_ptr<ProbeContext> context = std::make_shared<ProbeContext>();
    LinkChecker::Progress progress;
    LinkChecker::Checked checked;
    QList<LinkCheck> results;
    int total = 0;
    int done = 0;
    int underWay = 0;
    std::coroutine_handle<> waiter; // run(), until the last check has ended

    bool isOver() const { return underWay == 0 && !context->gate->hasQueuedLinks(); }
    void start(const QString &url);
    void endIfOver();
    static QCoro::Task<> check(std::shared_ptr<Run> run, QString url);

    struct Ending {
        Run *run;
        bool await_ready() const { return run->isOver(); }
        void await_suspend(std::coroutine_handle<> waiting) { run->waiter = waiting; }
        void await_resume() const { }
    };
};

void LinkChecker::Run::start(const QString &url)
{
    ++underWay;
    // Runs up to its first request; the task is let go and ends on its own.
    check(shared_from_this(), url);
}

void LinkChecker::Run::endIfOver()
{
    if (!isOver() || !waiter)
        return;
    // From the event loop: the last check is still in its own frame here.
    QMetaObject::invokeMethod(
        context->gate.get(), [waiting = std::exchange(waiter, {})] { waiting.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<> LinkChecker::Run::check(std::shared_ptr<Run> run, QString url)
{
    QCoro::Task<std::optional<LinkCheck>> probing = probeLink(run->context, url);
    const std::optional<LinkCheck> result = co_await probing;
    --run->underWay;
    if (result) {
        run->results.append(*result);
        ++run->done;
        if (run->checked)
            run->checked(*result);
        if (run->progress)
            run->progress(run->done, run->total);
    }
    run->endIfOver();
}

LinkChecker::LinkChecker(LinkCheckOptions options)
    : m_options(options)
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

QCoro::Task<QList<LinkCheck>> LinkChecker::run(QStringList urls)
{
    auto run = std::make_shared<Run>();
    m_run = run;
    run->progress = m_progress;
    run->checked = m_checked;
    ProbeContext &context = *run->context;
    context.options = m_options;
    context.http = std::make_shared<HttpClient>();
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
    run->total = int(seen.size());
    if (m_cancelled) {
        context.cancelled = true;
        context.gate->cancel();
    }
    if (run->progress)
        run->progress(0, run->total);

    co_await Run::Ending{run.get()};
    co_return run->results;
}

} // namespace lorvan
