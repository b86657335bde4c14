#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace lorvan {

struct DemoAccount {
    std::string username;
    std::string password;
    std::int64_t entryCount = 0;
};

struct Options {
    std::string databasePath; // empty: the default file in the user's data folder
    std::string host = "127.0.0.1";
    int port = 8080; // 0: any free port, printed once bound
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    bool fastHash = false; // tests only: the cheapest Argon2id cost libsodium allows
    std::optional<DemoAccount> demo;
    bool showHelp = false;
};

// Throws std::invalid_argument with a message for the user on a bad command line.
Options parseOptions(int argc, const char *const *argv);
std::string usageText();

} // namespace lorvan
