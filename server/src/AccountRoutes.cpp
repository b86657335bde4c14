/*
 * Connects sign-up, log-in and account deletion to Accounts, with handlers that parse the request,
 * make one call and return the JSON body. The handlers hold Accounts by reference, so it must
 * outlive the server. Exceptions from parsing or from Accounts are left to ApiServer, which turns
 * them into error answers.
 */
#include "AccountRoutes.h"

#include "Accounts.h"
#include "ApiServer.h"
#include "JsonWriter.h"
#include "RequestJson.h"

namespace lorvan {

void addAccountRoutes(ApiServer &server, Accounts &accounts)
{
    server.addPublicRoute("POST", "/api/auth/signup", [&accounts](const httplib::Request &request) {
        const Credentials credentials = parseCredentials(request.body);
        accounts.signUp(credentials.username, credentials.password);
        JsonWriter out;
        out.beginObject().key("username").string(credentials.username).endObject();
        return out.take();
    });

    server.addPublicRoute("POST", "/api/auth/login", [&accounts](const httplib::Request &request) {
        const Credentials credentials = parseCredentials(request.body);
        const std::string token = accounts.logIn(credentials.username, credentials.password);
        JsonWriter out;
        out.beginObject().key("token").string(token).endObject();
        return out.take();
    });

    // The delete shares the transaction of the token check, and ApiServer commits it after this
    // handler returns.
    server.addUserRoute("DELETE", "/api/users/me/delete_all_data",
                        [&accounts](const httplib::Request &, Transaction &tx, std::int64_t userId) {
                            accounts.deleteUser(tx, userId);
                            return std::string("{}");
                        });
}

} // namespace lorvan
