#pragma once

#include "linkhealth/LinkHealth.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace lorvan {

struct ProbeContext;

// Checks many links from this machine, politely (see HostGate), as a job: progress after
// each link, Cancel that starts no more checks and breaks off those under way, and each
// result handed over once it stands, so that a job cut short keeps what it found.
//
// The user's own network is not the sites' fault. A failure this computer's network may
// cause waits for the run to show that the network works: a name not known for another
// name looked up, no connection for another site answering. When by the end none did, the
// link is not judged (runEnd().unjudged). When `pauseAfter` links wait so and no site has
// answered, no new link starts; if those under way end without an answer too, the computer
// is offline and the run stops (runEnd().stop), as it does at once when the platform says it
// is disconnected or behind a network sign-in page. A link sent to another site waits for
// the end of the run: where many sites were sent to one address, that is a sign-in page and
// the link is Unsure, never Moved (see RunEvidence).
//
//     LinkChecker checker;
//     checker.setProgress([](int done, int total) { ... });
//     checker.setChecked([](const LinkCheck &check) { ... keep it ... });
//     const QList<LinkCheck> results = co_await checker.run(urls);
//     if (checker.isCancelled()) ... the links without a result were not checked ...
class LinkChecker {
public:
    using Progress = std::function<void(int done, int total)>;
    using Checked = std::function<void(const LinkCheck &check)>;

    // Eight failures with no site answering: a first wave of dead names that look up faster
    // than live sites answer does not stop a check, and a computer offline is found at once.
    static constexpr int pauseAfter = 8;

    explicit LinkChecker(LinkCheckOptions options = {});
    ~LinkChecker(); // cancels a run under way

    LinkChecker(const LinkChecker &) = delete;
    LinkChecker &operator=(const LinkChecker &) = delete;

    void setProgress(Progress progress);
    void setChecked(Checked checked);

    // One result per distinct URL that was judged, in the order they stood; a URL given
    // twice is checked once. Progress counts the links whose checks have ended. A checker
    // runs one list at a time.
    QCoro::Task<QList<LinkCheck>> run(QStringList urls);
    // How the last run ended, beside its results.
    LinkRunEnd runEnd() const;

    void cancel();
    bool isCancelled() const;

private:
    struct Run;

    LinkCheckOptions m_options;
    Progress m_progress;
    Checked m_checked;
    std::shared_ptr<Run> m_run;
    bool m_cancelled = false;
};

} // namespace lorvan
