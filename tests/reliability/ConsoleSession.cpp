// A whole session of the containers with the real session store, for tests that capture
// every console line it makes: registration, sign-in, lists, a refused change, an expired
// session, a refused sign-in, sign-in again and sign-out. A debugging observer prints every
// event and delivered state of the four containers, as a developer chasing a bug would.
//
// Usage: lorvan_console_session SETTINGS_FILE KEYCHAIN_SERVICE TOKEN PASSWORD
// Exits 0 when the session went as planned.
#include "ContainerRig.h"
#include "TestHttpServer.h"

#include "repository/KeychainSessionStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <functional>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Polls done() between rounds of event handling: main never calls exec(), so the thread's events
// are handled in here. The condition is asked before the deadline, so one that comes true in the
// last round still counts.
bool waitUntil(const std::function<bool()> &done)
{
    // The 30 seconds apply to one wait, not to the session; a step made of two waits can take up
    // to twice that.
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The lambdas hold the container by reference. It is also the sender of both connections, so they
// end when it is destroyed.
void observe(BlocBase &bloc)
{
    QObject::connect(&bloc, &BlocBase::eventAdded, [&bloc](const QString &text) {
        qInfo("%s <- %s", qUtf8Printable(bloc.name()), qUtf8Printable(text));
    });
    QObject::connect(&bloc, &BlocBase::stateDelivered, [&bloc](const QString &text) {
        qInfo("%s -> %s", qUtf8Printable(bloc.name()), qUtf8Printable(text));
    });
}

// Looks at the state held at the moment of a poll, not at the history: a state entered and left
// between two polls is missed. S must be one of the alternatives of the container's state variant.
template<class S, class Container> bool reaches(Container &container)
{
    return waitUntil([&container] { return std::holds_alternative<S>(container.state()); });
}

// Hands back the exit code, so that main can name the step and leave in one statement.
int fail(const char *step)
{
    std::fprintf(stderr, "session step failed: %s\n", step);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The program's own name counts too: 1 + 4 arguments.
    if (arguments.size() != 5)
        return fail("usage");
    const QString token = arguments.at(3);
    const QString password = arguments.at(4);

    TestHttpServer server;
    const QByteArray list = R"([{"id":"e1","name":"first","url":"https://example.org","notes":null,"tags":[]}])";
    server.on("POST", "/api/auth/signup", ScriptedAnswer::json(200, "{}"));
    // The token is put into the JSON text as it is, so it must hold nothing that JSON would need
    // escaped, such as a quote or a backslash.
    server.on("POST", "/api/auth/login", ScriptedAnswer::json(200, "{\"token\":\"" + token.toUtf8() + "\"}"));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, list));
    server.on("POST", "/api/entries", ScriptedAnswer::json(500, "{\"error\":\"the database is read-only\"}"));
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, R"([{"id":"t1","name":"news"}])"));

    // main keeps its own share of the store, because the last step asks it for pending saves.
    auto store
        = std::make_shared<KeychainSessionStore>(KeychainSessionStore::Location{arguments.at(1), arguments.at(2)});
    Containers containers(store);
    for (BlocBase *bloc : std::initializer_list<BlocBase *>{containers.authentication.get(), containers.login.get(),
                                                            containers.entries.get(), containers.tags.get()})
        observe(*bloc);
    const QString url = server.baseUrl();
    // Declared after the containers and therefore destroyed before them, so the recorder's
    // subscription ends while the login container still exists.
    Delivered loginStates(*containers.login);

    containers.authentication->add(AuthenticationBlocEventLogin{});
    containers.login->add(LoginLoadInitialData{});
    if (!reaches<AuthenticationBlocStateLoggedOut>(*containers.authentication))
        return fail("start signed out");

    // The signup request is awaited first because LoginStateInitialData may still be there from
    // the event before; the state alone could pass before the registration had begun.
    containers.login->add(LoginRegisterButtonPressed{url, QStringLiteral("ann"), password});
    if (!waitUntil([&] { return server.requestsTo("POST", "/api/auth/signup").size() == 1; })
        || !reaches<LoginStateInitialData>(*containers.login))
        return fail("register");

    containers.login->add(LoginButtonPressed{url, QStringLiteral("ann"), password});
    if (!reaches<AuthenticationBlocStateLoggedIn>(*containers.authentication))
        return fail("sign in");

    containers.entries->add(EntriesEventRefresh{});
    containers.tags->add(TagEventRefresh{});
    if (!reaches<EntriesStateData>(*containers.entries) || !reaches<TagStateData>(*containers.tags))
        return fail("lists");

    containers.entries->add(EntriesEventCreateEntry{
        NewEntry{QStringLiteral("new"), QStringLiteral("https://example.org/new"), QString(), {}}});
    if (!reaches<EntriesStateError>(*containers.entries))
        return fail("refused change");

    // The server forgets the session: the next tag refresh signs the user out.
    server.on("GET", "/api/tags", ScriptedAnswer::json(401, "\"session expired\""));
    containers.tags->add(TagEventRefresh{});
    if (!reaches<AuthenticationBlocStateLoggedOut>(*containers.authentication))
        return fail("expired session");

    // The refusal comes from this one-time answer, not from the altered password, which the script
    // does not compare. The sign-in after it needs the token answer set at the start to apply
    // again.
    server.onNext("POST", "/api/auth/login", ScriptedAnswer::json(401, "\"wrong password\""));
    containers.login->add(LoginButtonPressed{url, QStringLiteral("ann"), password + QStringLiteral("x")});
    // Searches the recorded states, so the failure is found even if another state has followed it.
    if (!waitUntil([&] { return loginStates.last<LoginStateFailure>() != nullptr; }))
        return fail("refused sign-in");

    containers.login->add(LoginButtonPressed{url, QStringLiteral("ann"), password});
    if (!reaches<AuthenticationBlocStateLoggedIn>(*containers.authentication))
        return fail("sign in again");

    // Being signed out is not enough to leave: the store may still have saves under way, and the
    // process would end before they were done.
    containers.authentication->add(AuthenticationBlocEventLogout{});
    containers.login->add(LoginLoadInitialData{});
    if (!reaches<AuthenticationBlocStateLoggedOut>(*containers.authentication)
        || !waitUntil([&] { return store->pendingSaves() == 0; }))
        return fail("sign out");

    std::fprintf(stdout, "session complete\n");
    return 0;
}
