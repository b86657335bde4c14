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
// result handed over as soon as it is known, so that a job cut short keeps what it found.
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

    explicit LinkChecker(LinkCheckOptions options = {});
    ~LinkChecker(); // cancels a run under way

    LinkChecker(const LinkChecker &) = delete;
    LinkChecker &operator=(const LinkChecker &) = delete;

    void setProgress(Progress progress);
    void setChecked(Checked checked);

    // One result per distinct URL that was checked, in the order they became known; a URL
    // given twice is checked once. A checker runs one list at a time.
    QCoro::Task<QList<LinkCheck>> run(QStringList urls);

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
