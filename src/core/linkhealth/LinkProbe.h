#pragma once

#include "linkhealth/HostGate.h"
#include "linkhealth/LinkHealth.h"
#include "linkhealth/RunEvidence.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace lorvan {

class HttpClient;

// What the checks of one run share: their options, their HTTP client, the gate that keeps
// them polite and what their answers show of this computer's network.
struct ProbeContext {
    LinkCheckOptions options;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<HostGate> gate;
    RunEvidence evidence;
    bool cancelled = false;
};

// One link's verdict, and the cause when no answer came to its last request: a cause this
// computer's own network may be behind.
struct ProbedLink {
    LinkCheck check;
    std::optional<TransportError::Cause> failure;
};

// Checks one link as a browser would reach it, from this machine: HEAD first, GET when the
// server answers HEAD wrongly, every redirect followed by hand (to http and https only, up
// to the limit) and recorded, one further try for a passing failure. Each request waits for
// its turn at the gate, and what it shows of the network is noted in the context. Nothing when
// the run was cancelled before the link's health was known.
QCoro::Task<std::optional<ProbedLink>> probeLink(std::shared_ptr<ProbeContext> context, QString url);

} // namespace lorvan
