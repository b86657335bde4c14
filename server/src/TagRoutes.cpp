/*
 * Registers the tag endpoints, each handler turning a request into a TagStore call and the result
 * into JSON text. The handlers capture their own copies of the store, because the local one is
 * gone when addTagRoutes() returns. HttpErrors from parsing or from the store are not caught here.
 */
#include "TagRoutes.h"

#include "ApiServer.h"
#include "HttpError.h"
#include "RecordJson.h"
#include "RequestJson.h"
#include "TagStore.h"

namespace lorvan {

namespace {

std::int64_t tagIdOf(const httplib::Request &request)
{
    // Group 1 is the id part of the route pattern; group 0 would be the whole path. Text that is
    // no valid id gets the same 404 as an unknown tag.
    const auto id = parseRecordId(request.matches[1].str());
    if (!id)
        throw HttpError(404, "no such tag");
    return *id;
}

} // namespace

void addTagRoutes(ApiServer &server, Database &db)
{
    TagStore tags(db);

    server.addUserRoute("GET", "/api/tags",
                        [tags](const httplib::Request &, Transaction &tx, std::int64_t userId) mutable {
                            return tagsJson(tags.list(tx, userId));
                        });

    server.addUserRoute("POST", "/api/tags",
                        [tags](const httplib::Request &request, Transaction &tx, std::int64_t userId) mutable {
                            return tagJson(tags.create(tx, userId, parseTagName(request.body)));
                        });

    server.addUserRoute("PUT", "/api/tags/([^/]+)",
                        [tags](const httplib::Request &request, Transaction &tx, std::int64_t userId) mutable {
                            // Read in its own statement because the order of argument evaluation
                            // is unspecified: a bad id now gives its 404 before the body can give
                            // a 400.
                            const std::int64_t tagId = tagIdOf(request);
                            return tagJson(tags.rename(tx, userId, tagId, parseTagName(request.body)));
                        });

    server.addUserRoute("DELETE", "/api/tags/([^/]+)",
                        [tags](const httplib::Request &request, Transaction &tx, std::int64_t userId) mutable {
                            tags.remove(tx, userId, tagIdOf(request));
                            return std::string("{}");
                        });
}

} // namespace lorvan
