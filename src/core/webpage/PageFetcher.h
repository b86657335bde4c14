#pragma once

#include "errors/Error.h"
#include "transfer/PageSummary.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

namespace lorvan {

class HttpClient;

struct PageFetchLimits {
    std::chrono::milliseconds time{10000}; // for the whole fetch, redirects included
    qsizetype bytes = 2 * 1024 * 1024;     // of the page's body; a title sits near its start
    int redirects = 5;
};

// Why a page gave no title, in words for the user.
class PageFetchError : public Error {
public:
    using Error::Error;
};

// Fetches one web page the user asked for, from the user's machine, and reads its title and
// description. The request is a plain GET such as a browser sends: no bearer token, no
// cookies (curl keeps none unless told to), no proxy. Redirects are followed up to the
// limit, to http and https addresses only, so a page cannot make us read a local file.
class PageFetcher {
public:
    explicit PageFetcher(PageFetchLimits limits = {});
    ~PageFetcher();

    PageFetcher(const PageFetcher &) = delete;
    PageFetcher &operator=(const PageFetcher &) = delete;

    // Throws PageFetchError. A fetch under way when cancel() is called throws too, and so
    // does one still running when the fetcher is destroyed (it never resumes).
    QCoro::Task<PageSummary> fetch(QString url);
    void cancel();

private:
    PageFetchLimits m_limits;
    std::shared_ptr<HttpClient> m_http;
};

} // namespace lorvan
