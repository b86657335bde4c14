#include "SessionActions.h"

#include "QmlServices.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/login/LoginBloc.h"
#include "bloc/tags/TagBloc.h"
#include "registry/ServiceRegistry.h"

namespace lorvan {

void SessionActions::signOut()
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
