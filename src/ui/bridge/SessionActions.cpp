/*
 * Turns signing in and out into events for the blocs concerned, each fetched from the shared
 * registry when needed. signOut goes ahead only while no job is busy and otherwise just emits
 * signOutHeld. stopJobAndSignOut skips that check and adds a cancel event first; both then end in
 * signOutNow.
 */
#include "SessionActions.h"

#include "QmlServices.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/login/LoginBloc.h"
#include "bloc/tags/TagBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

namespace {

// Only a job container that exists can run a job; asking for it would make one.
bool jobUnderWay(ServiceRegistry &registry)
{
    if (!registry.isCreated<JobBloc>())
        return false;
    return registry.get<JobBloc>()->isBusy();
}

} // namespace

void SessionActions::signOut()
{
    if (jobUnderWay(QmlServices::registry())) {
        emit signOutHeld();
        return;
    }
    signOutNow();
}

void SessionActions::stopJobAndSignOut()
{
    ServiceRegistry &registry = QmlServices::registry();
    // Checked first because without a job container there is nothing to cancel, and get would make
    // one.
    if (registry.isCreated<JobBloc>())
        registry.get<JobBloc>()->add(JobEventCancel{});
    signOutNow();
}

void SessionActions::signOutNow()
{
    ServiceRegistry &registry = QmlServices::registry();
    registry.get<AuthenticationBloc>()->add(AuthenticationBlocEventLogout{});
    registry.get<LoginBloc>()->add(LoginLoadInitialData{});
}

void SessionActions::refreshAfterSignIn()
{
    ServiceRegistry &registry = QmlServices::registry();
    registry.get<EntriesBloc>()->add(EntriesEventRefresh{});
    registry.get<TagBloc>()->add(TagEventRefresh{});
}

} // namespace lorvan
