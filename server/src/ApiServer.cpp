#include "ApiServer.h"

#include "Accounts.h"
#include "HttpError.h"
#include "JsonWriter.h"
#include "Transaction.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace lorvan {

namespace {

constexpr const char *jsonContentType = "application/json; charset=utf-8";

// "Bearer <token>", the scheme in any letter case as HTTP allows.
std::optional<std::string> bearerToken(const httplib::Request &request)
{
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i])
            return std::nullopt;
    }
    std::string token = header.substr(scheme.size());
    if (token.empty())
        return std::nullopt;
    return token;
}

// Request paths are decoded, so a "%0a" could forge a log line; keep each entry on one line.
std::string printable(const std::string &text)
{
    std::string out = text;
    for (char &c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return out;
}

std::string defaultErrorMessage(int status)
{
    switch (status) {
    case 400:
        return "the request is malformed";
    case 404:
        return "there is nothing at this address";
    case 405:
        return "this method is not allowed here";
    default:
        return "the request failed";
    }
}

} // namespace

ApiServer::ApiServer(Database &db, Accounts &accounts, std::size_t maxBodyBytes)
    : m_db(db)
    , m_accounts(accounts)
{
    m_server.set_payload_max_length(maxBodyBytes);

    // The library's default, SO_REUSEPORT, lets a second server bind the same port and take
    // half of the requests into another database. Only SO_REUSEADDR: a restart can rebind at
    // once, a second server is refused.
    m_server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // Refusals made by the HTTP library itself (unknown path, body over the limit) get the
    // same JSON error body as our own; our handlers' bodies are left alone.
    const httplib::Server::HandlerWithResponse errorBody = [](const httplib::Request &, httplib::Response &response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        if (response.status == 413) {
            response.status = 400;
            response.set_content(jsonError("the request body is too large"), jsonContentType);
        } else {
            response.set_content(jsonError(defaultErrorMessage(response.status)), jsonContentType);
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    m_server.set_error_handler(errorBody);

    // Never the headers or the body: they carry tokens and passwords.
    m_server.set_logger([](const httplib::Request &request, const httplib::Response &response) {
        std::fprintf(stderr, "%s %s %d\n", printable(request.method).c_str(), printable(request.path).c_str(),
                     response.status);
    });
}

void ApiServer::addPublicRoute(const std::string &method, const std::string &path, PublicHandler handler)
{
    addRoute(method, path, [this, handler](const httplib::Request &request, httplib::Response &response) {
        answer(response, [&] { return handler(request); });
    });
}

void ApiServer::addUserRoute(const std::string &method, const std::string &path, UserHandler handler)
{
    addRoute(method, path, [this, handler](const httplib::Request &request, httplib::Response &response) {
        answer(response, [&] {
            const auto token = bearerToken(request);
            if (!token)
                throw HttpError(401, "a bearer token is required");
            Transaction tx(m_db);
            const auto userId = m_accounts.findUserByToken(tx, *token);
            if (!userId)
                throw HttpError(401, "the session is unknown or has expired; please log in again");
            std::string body = handler(request, tx, *userId);
            tx.commit();
            return body;
        });
    });
}

void ApiServer::addRoute(const std::string &method, const std::string &path, httplib::Server::Handler handler)
{
    // The client joins the base URL and the path as they are, so a base URL typed with a
    // trailing "/" asks for "//api/...". Accept any number of leading slashes.
    const std::string pattern = "/+" + path.substr(1);
    if (method == "GET")
        m_server.Get(pattern, std::move(handler));
    else if (method == "POST")
        m_server.Post(pattern, std::move(handler));
    else if (method == "PUT")
        m_server.Put(pattern, std::move(handler));
    else if (method == "DELETE")
        m_server.Delete(pattern, std::move(handler));
    else
        throw std::logic_error("no route can be made for the method " + method);
}

void ApiServer::answer(httplib::Response &response, const std::function<std::string()> &produceBody)
{
    try {
        std::string body = produceBody();
        response.status = 200;
        response.set_content(std::move(body), jsonContentType);
    } catch (const HttpError &error) {
        response.status = error.status();
        response.set_content(jsonError(error.what()), jsonContentType);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "internal error: %s\n", error.what());
        response.status = 500;
        response.set_content(jsonError("the server failed to handle the request"), jsonContentType);
    }
}

int ApiServer::bind(const std::string &host, int port)
{
    if (port == 0)
        return m_server.bind_to_any_port(host);
    return m_server.bind_to_port(host, port) ? port : -1;
}

bool ApiServer::listen()
{
    return m_server.listen_after_bind();
}

void ApiServer::stop()
{
    m_server.stop();
}

} // namespace lorvan
