// lorvan-server: accounts, entries and tags for Lorvan, over HTTP with JSON, in one SQLite file.

#include "AccountRoutes.h"
#include "Accounts.h"
#include "ApiServer.h"
#include "Database.h"
#include "DefaultPaths.h"
#include "DemoData.h"
#include "EntryRoutes.h"
#include "Options.h"
#include "PasswordHasher.h"
#include "TagRoutes.h"

#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr std::size_t maxBodyBytes = 8 * 1024 * 1024;

std::string displayAddress(const std::string &host, int port)
{
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

int run(const lorvan::Options &options)
{
    // Blocked here, before any thread exists, so that every thread inherits the mask and only
    // the waiter below receives them: the server then stops cleanly and SQLite closes its WAL.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const std::string databasePath
        = options.databasePath.empty() ? lorvan::defaultDatabasePath() : options.databasePath;
    // The data is private: the folder, the database and its WAL files are for this user only.
    umask(077);
    const std::filesystem::path folder = std::filesystem::path(databasePath).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);

    lorvan::Database db(databasePath);
    const lorvan::PasswordHasher hasher(options.fastHash ? lorvan::PasswordHasher::Cost::Minimal
                                                         : lorvan::PasswordHasher::Cost::Interactive);
    if (options.demo) {
        lorvan::fillDemoAccount(db, hasher, *options.demo);
        std::cerr << "demo account \"" << options.demo->username << "\" filled with " << options.demo->entryCount
                  << " entries and 200 tags\n";
    }

    lorvan::Accounts accounts(db, hasher, options.tokenLifetime);
    lorvan::ApiServer server(db, accounts, maxBodyBytes);
    lorvan::addAccountRoutes(server, accounts);
    lorvan::addEntryRoutes(server, db);
    lorvan::addTagRoutes(server, db);

    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "lorvan-server: cannot listen on " << displayAddress(options.host, options.port) << "\n";
        return 1;
    }
    std::cout << "listening on " << displayAddress(options.host, port) << std::endl;

    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    }).detach();

    return server.listen() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    lorvan::Options options;
    try {
        options = lorvan::parseOptions(argc, argv);
    } catch (const std::invalid_argument &error) {
        std::cerr << "lorvan-server: " << error.what() << "\nTry lorvan-server --help\n";
        return 2;
    }
    if (options.showHelp) {
        std::cout << lorvan::usageText();
        return 0;
    }
    if (sodium_init() < 0) {
        std::cerr << "lorvan-server: libsodium failed to start\n";
        return 1;
    }
    try {
        return run(options);
    } catch (const std::exception &error) {
        std::cerr << "lorvan-server: " << error.what() << "\n";
        return 1;
    }
}
