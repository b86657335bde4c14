#pragma once

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <optional>

namespace lorvan {

// How long a Retry-After header asks us to wait: a number of seconds, or an HTTP date
// (a date already past means no wait). Nothing when the value is neither.
std::optional<std::chrono::milliseconds> retryAfterWait(const QByteArray &value, const QDateTime &now);

} // namespace lorvan
