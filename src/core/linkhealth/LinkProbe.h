#pragma once

#include "linkhealth/HostGate.h"
#include "linkhealth/LinkHealth.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace lorvan {

class HttpClient;

// What the checks of one run share: their options, their HTTP client and the gate that
// keeps them polite.
struct ProbeContext {
    LinkCheckOptions options;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<HostGate> gate;
    bool cancelled = false;
};

// Checks one link as a browser would reach it, from this machine: HEAD first, GET when the
// server answers HEAD wrongly, every redirect followed by hand (to http and https only, up
// to the limit) and recorded, one further try for a passing failure. Each request waits for
// its turn at the gate. Nothing when the run was cancelled before the link's health was known.
QCoro::Task<std::optional<LinkCheck>> probeLink(std::shared_ptr<ProbeContext> context, QString url);

} // namespace lorvan
