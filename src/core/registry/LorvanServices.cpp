/*
 * Tells the registry how to build the repository, the blocs and the store of link results. Each
 * factory asks the registry for what it needs, builds its object and, for most blocs, adds a first
 * event before handing it over. The needs run one way, from the repository through authentication,
 * link results, entries and tags to jobs, and must stay free of cycles, since a factory that led
 * back to itself could not finish.
 */
#include "registry/LorvanServices.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/login/LoginBloc.h"
#include "bloc/tags/TagBloc.h"
#include "http/HttpClient.h"
#include "jobs/LinkResults.h"
#include "registry/ServiceRegistry.h"
#include "repository/ApiRepository.h"
#include "repository/SessionStore.h"

namespace lorvan {

void registerLorvanServices(ServiceRegistry &registry, std::shared_ptr<SessionStore> store)
{
    // The lambda holds its own share of `store`, which keeps the session store alive for as long
    // as the factory is registered. Each repository built here gets a new HttpClient.
    registry.registerFactory<ApiRepository>(
        [store](ServiceRegistry &) { return std::make_shared<ApiRepository>(store, std::make_shared<HttpClient>()); });
    registry.registerFactory<AuthenticationBloc>([](ServiceRegistry &services) {
        auto bloc = std::make_shared<AuthenticationBloc>(services.get<ApiRepository>());
        // Added only once the bloc is complete and owned by a shared pointer.
        bloc->add(AuthenticationBlocEventLogin{});
        return bloc;
    });
    // The results of link checks of the account signed in, closed as soon as the user signs
    // out (another account's are opened by the first call that needs them).
    registry.registerFactory<LinkResults>([](ServiceRegistry &services) {
        auto authentication = services.get<AuthenticationBloc>();
        auto results = std::make_shared<LinkResults>(services.get<ApiRepository>());
        // The connection below lives as long as the authentication bloc. A shared pointer captured
        // there would keep the results alive just as long, even after their last user let go.
        std::weak_ptr<LinkResults> weak = results;
        // The bloc is also the context object, so the connection ends with it. Only its raw
        // pointer is used, so connecting does not keep it alive.
        QObject::connect(authentication.get(), &BlocBase::stateDelivered, authentication.get(),
                         [weak](const QString &state) {
                             const auto alive = weak.lock();
                             // The signal carries the state's class name as text, so that is what
                             // is compared. The results may be gone by then, hence the test of
                             // `alive` first.
                             if (alive && state == QLatin1String(AuthenticationBlocStateLoggedOut::className))
                                 alive->signedOut();
                         });
        return results;
    });
    registry.registerFactory<LoginBloc>([](ServiceRegistry &services) {
        auto repository = services.get<ApiRepository>();
        auto authentication = services.get<AuthenticationBloc>();
        auto bloc = std::make_shared<LoginBloc>(repository, authentication);
        bloc->add(LoginLoadInitialData{});
        return bloc;
    });
    // Asking for LinkResults here also brings in authentication, through that factory, though this
    // bloc is not given it.
    registry.registerFactory<EntriesBloc>([](ServiceRegistry &services) {
        auto bloc = std::make_shared<EntriesBloc>(services.get<ApiRepository>(), services.get<LinkResults>());
        bloc->add(EntriesEventRefresh{});
        return bloc;
    });
    // The entries come before the tag bloc, and their factory adds their own refresh when it runs,
    // ahead of the one for tags.
    registry.registerFactory<TagBloc>([](ServiceRegistry &services) {
        auto repository = services.get<ApiRepository>();
        auto authentication = services.get<AuthenticationBloc>();
        auto entries = services.get<EntriesBloc>();
        auto bloc = std::make_shared<TagBloc>(repository, authentication, entries);
        bloc->add(TagEventRefresh{});
        return bloc;
    });
    // Jobs start only when the user asks for one, so this container gets no first event.
    registry.registerFactory<JobBloc>([](ServiceRegistry &services) {
        auto repository = services.get<ApiRepository>();
        auto authentication = services.get<AuthenticationBloc>();
        auto entries = services.get<EntriesBloc>();
        auto tags = services.get<TagBloc>();
        // JobRunnerOptions{} leaves the runner at its defaults.
        return std::make_shared<JobBloc>(repository, authentication, entries, tags, JobRunnerOptions{},
                                         services.get<LinkResults>());
    });
}

} // namespace lorvan
