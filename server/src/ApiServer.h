#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <string>

namespace lorvan {

class Accounts;
class Database;
class Transaction;

// The HTTP side: routing, bearer-token checks, one transaction per signed-in request, JSON
// error bodies and one log line per request. Handlers answer the JSON body of a 200 response
// or throw HttpError.
class ApiServer {
public:
    using PublicHandler = std::function<std::string(const httplib::Request &)>;
    using UserHandler = std::function<std::string(const httplib::Request &, Transaction &, std::int64_t userId)>;

    ApiServer(Database &db, Accounts &accounts, std::size_t maxBodyBytes);

    // Routes are written "/api/..."; captured groups arrive in Request::matches.
    void addPublicRoute(const std::string &method, const std::string &path, PublicHandler handler);
    void addUserRoute(const std::string &method, const std::string &path, UserHandler handler);

    // Answers the bound port (useful with port 0), or -1 when the address cannot be bound.
    int bind(const std::string &host, int port);
    // Serves until stop(); false when serving failed.
    bool listen();
    void stop();

private:
    void addRoute(const std::string &method, const std::string &path, httplib::Server::Handler handler);
    void answer(httplib::Response &response, const std::function<std::string()> &produceBody);

    httplib::Server m_server;
    Database &m_db;
    Accounts &m_accounts;
};

} // namespace lorvan
