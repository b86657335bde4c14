/*
 * Exposes listing, creating, saving and deleting a user's entries over HTTP. Every route is a user
 * route, so ApiServer has already checked the token and opened the transaction that the handler
 * passes on to the stores. Handlers parse the input, let TagStore resolve the tag ids where there
 * are any, and return what EntryStore yields as JSON. Errors leave as exceptions, and the
 * transaction is then not committed.
 */
#include "EntryRoutes.h"

#include "ApiServer.h"
#include "EntryStore.h"
#include "HttpError.h"
#include "RecordJson.h"
#include "RequestJson.h"
#include "TagStore.h"

namespace lorvan {

namespace {

// Reads the path's first captured group, so it fits only routes whose pattern has one. An id that
// does not parse is answered with 404, not as a malformed request.
std::int64_t entryIdOf(const httplib::Request &request)
{
    const auto id = parseRecordId(request.matches[1].str());
    if (!id)
        throw HttpError(404, "no such entry");
    return *id;
}

} // namespace

void addEntryRoutes(ApiServer &server, Database &db)
{
    // These locals end when the function returns while the routes live on, so each lambda captures
    // its own copies.
    EntryStore entries(db);
    TagStore tags(db);

    server.addUserRoute("GET", "/api/entries",
                        [entries](const httplib::Request &, Transaction &tx, std::int64_t userId) mutable {
                            return entriesJson(entries.list(tx, userId));
                        });

    server.addUserRoute("POST", "/api/entries",
                        [entries, tags](const httplib::Request &request, Transaction &tx, std::int64_t userId) mutable {
                            const EntryInput input = parseNewEntry(request.body);
                            // Tags are resolved before the entry is written and in the same
                            // transaction, so both steps see the same data.
                            const auto chosenTags = tags.resolve(tx, userId, input.tagIds);
                            return entryJson(entries.create(tx, userId, input, chosenTags));
                        });

    server.addUserRoute("PUT", "/api/entries/([^/]+)",
                        [entries, tags](const httplib::Request &request, Transaction &tx, std::int64_t userId) mutable {
                            // The id is checked before the body, so a bad id gives 404 even when
                            // the body is malformed too.
                            const std::int64_t entryId = entryIdOf(request);
                            const EntryInput input = parseSavedEntry(request.body);
                            const auto chosenTags = tags.resolve(tx, userId, input.tagIds);
                            return entryJson(entries.save(tx, userId, entryId, input, chosenTags));
                        });

    server.addUserRoute("DELETE", "/api/entries/([^/]+)",
                        [entries](const httplib::Request &request, Transaction &tx, std::int64_t userId) mutable {
                            entries.remove(tx, userId, entryIdOf(request));
                            return std::string("{}");
                        });
}

} // namespace lorvan
