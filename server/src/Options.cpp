/*
 * Turns the command line into an Options value, starting from the defaults in the struct. Most
 * options are stored as soon as they are read, and a repeated one overwrites the earlier value.
 * The three demo options are held aside until the loop ends, because they are valid only together.
 * Bad input throws std::invalid_argument; --help just sets a flag, so a mistake after it is still
 * reported.
 */
#include "Options.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace lorvan {

namespace {

std::int64_t parseNumber(std::string_view text, std::int64_t minimum, std::int64_t maximum, const std::string &what)
{
    std::int64_t value = 0;
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "80x". Empty text, a leading space or plus sign, and a number too large for 64 bits are
    // refused as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(minimum) + " to "
                                    + std::to_string(maximum) + ", not \"" + std::string(text) + "\"");
    return value;
}

// HOST:PORT, with an IPv6 host in brackets: [::1]:8080.
void parseListen(std::string_view text, Options &options)
{
    // The last colon separates the port, which leaves the colons of an IPv6 host alone:
    // "[::1]:8080" splits into "[::1]" and "8080", and the host is then stored without brackets as
    // "::1".
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        throw std::invalid_argument("--listen wants HOST:PORT, e.g. 127.0.0.1:8080, not \"" + std::string(text) + "\"");
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    options.host = std::string(host);
    // Port 0 is within the range on purpose of the option: it asks for any free port.
    options.port = static_cast<int>(parseNumber(text.substr(colon + 1), 0, 65535, "the port of --listen"));
}

} // namespace

Options parseOptions(int argc, const char *const *argv)
{
    Options options;
    std::optional<std::string> demoUser, demoPassword;
    std::optional<std::int64_t> demoEntries;

    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Takes the next argument by advancing the loop index, so the loop does not see it as an
        // option. It is taken whatever it looks like: "--db --help" makes "--help" the path. Call
        // it once per option that has a value.
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= argc)
                throw std::invalid_argument(std::string(option) + " needs a value");
            return argv[++i];
        };
        if (option == "--help" || option == "-h")
            options.showHelp = true;
        else if (option == "--db")
            options.databasePath = std::string(value());
        else if (option == "--listen")
            parseListen(value(), options);
        else if (option == "--token-lifetime")
            options.tokenLifetime
                = std::chrono::seconds(parseNumber(value(), 0, std::int64_t(1) << 40, "--token-lifetime"));
        else if (option == "--fast-hash")
            options.fastHash = true;
        else if (option == "--demo-user")
            demoUser = std::string(value());
        else if (option == "--demo-password")
            demoPassword = std::string(value());
        else if (option == "--demo-entries")
            demoEntries = parseNumber(value(), 0, 10'000'000, "--demo-entries");
        else
            throw std::invalid_argument("unknown option \"" + std::string(option) + "\"");
    }

    // Testing the optionals rather than their contents tells "not given" from "given as empty or
    // zero". So --demo-entries 0 counts as given and is accepted, while an empty name or password
    // gets its own message below.
    if (demoUser || demoPassword || demoEntries) {
        if (!demoUser || !demoPassword || !demoEntries)
            throw std::invalid_argument("--demo-user, --demo-password and --demo-entries go together");
        if (demoUser->empty() || demoPassword->empty())
            throw std::invalid_argument("the demo user name and password must not be empty");
        options.demo = DemoAccount{*demoUser, *demoPassword, *demoEntries};
    }
    return options;
}

std::string usageText()
{
    // The defaults are repeated here as plain text and must be changed together with those in
    // Options; 2592000 is 30 * 24 * 3600 seconds.
    return R"(Usage: lorvan-server [OPTIONS]

A small collection server for Lorvan: accounts, entries and tags over HTTP with JSON,
kept in one SQLite file.

Options:
  --db PATH               the database file (default: $XDG_DATA_HOME/lorvan-server/lorvan.db,
                          or ~/.local/share/lorvan-server/lorvan.db)
  --listen HOST:PORT      the address to serve on (default: 127.0.0.1:8080); port 0 picks a
                          free port. Once bound, prints "listening on HOST:PORT" on stdout.
  --token-lifetime SECS   how long a session token stays valid (default: 2592000, 30 days)
  --demo-user NAME        with --demo-password and --demo-entries: before serving, fill this
  --demo-password PW      account (created if needed; its old entries and tags are replaced)
  --demo-entries N        with N generated entries and 200 tags, to try Lorvan at scale
  --fast-hash             for tests only: the cheapest password hashing cost
  --help                  show this text

The client's base URL is then http://HOST:PORT (for example http://127.0.0.1:8080).
Each request is logged on stderr as one line: method, path, status.
)";
}

} // namespace lorvan
