/*
 * Loads libcurl at run time, fills a table of its entry points and initialises it, all within one
 * guarded step on first use. The outcome is kept in static storage: callers get the same table
 * each time, or the same failure as a fresh exception.
 */
#include "http/CurlLibrary.h"

#include "errors/Error.h"

#include <QLibrary>

#include <mutex>

namespace lorvan {

namespace {

class Loader {
public:
    explicit Loader(QLibrary &library)
        : m_library(library)
    {
    }

    // The field's own type gives the cast its target, so the name passed must be that of the
    // function the field was declared from. Only the first name not found is kept, for the
    // message.
    template<typename Function> void resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(m_library.resolve(name));
        if (!function && m_missing.isEmpty())
            m_missing = QString::fromLatin1(name);
    }

    const QString &missing() const { return m_missing; }

private:
    QLibrary &m_library;
    QString m_missing;
};

QString loadFailure(const QString &detail)
{
    return QStringLiteral("Could not load the HTTP library (libcurl): ") + detail;
}

} // namespace

const CurlLibrary &curl()
{
    static std::once_flag once;
    static CurlLibrary entries{};
    static QString failure;
    // Threads that arrive during the first call wait here until it has finished. A failure is
    // recorded rather than thrown, since call_once would run the step again after an exception.
    std::call_once(once, [] {
        // Never unloaded: curl keeps global state until the process ends.
        static QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) {
            failure = loadFailure(library.errorString());
            return;
        }
        Loader loader(library);
        loader.resolve(entries.global_init, "curl_global_init");
        loader.resolve(entries.easy_init, "curl_easy_init");
        loader.resolve(entries.easy_cleanup, "curl_easy_cleanup");
        loader.resolve(entries.easy_setopt, "curl_easy_setopt");
        loader.resolve(entries.easy_getinfo, "curl_easy_getinfo");
        loader.resolve(entries.easy_strerror, "curl_easy_strerror");
        loader.resolve(entries.easy_header, "curl_easy_header");
        loader.resolve(entries.slist_append, "curl_slist_append");
        loader.resolve(entries.slist_free_all, "curl_slist_free_all");
        loader.resolve(entries.multi_init, "curl_multi_init");
        loader.resolve(entries.multi_cleanup, "curl_multi_cleanup");
        loader.resolve(entries.multi_setopt, "curl_multi_setopt");
        loader.resolve(entries.multi_add_handle, "curl_multi_add_handle");
        loader.resolve(entries.multi_remove_handle, "curl_multi_remove_handle");
        loader.resolve(entries.multi_socket_action, "curl_multi_socket_action");
        loader.resolve(entries.multi_info_read, "curl_multi_info_read");
        loader.resolve(entries.multi_strerror, "curl_multi_strerror");
        // Must come before the first call through the table, as an entry that was not found is a
        // null pointer.
        if (!loader.missing().isEmpty()) {
            failure = loadFailure(loader.missing() + QStringLiteral(" is missing"));
            return;
        }
        if (entries.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            failure = loadFailure(QStringLiteral("it could not be initialised"));
    });
    // Outside the guarded step, so that later calls report a failed load as well; loading is not
    // tried again.
    if (!failure.isEmpty())
        throw TransportError(failure);
    return entries;
}

} // namespace lorvan
