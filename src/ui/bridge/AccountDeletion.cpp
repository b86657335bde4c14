#include "AccountDeletion.h"

#include "Navigation.h"
#include "QmlServices.h"
#include "SnackBar.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "registry/ServiceRegistry.h"
#include "repository/ApiRepository.h"

namespace lorvan {

void AccountDeletion::deleteAllUserData(QObject *screen)
{
    QPointer<SnackBarQueue> snackBars = SnackBar::queueOf(screen);
    // The task starts at once and finishes on its own; nothing needs to await it.
    run(QPointer<QObject>(screen), snackBars);
}

QCoro::Task<> AccountDeletion::run(QPointer<QObject> screen, QPointer<SnackBarQueue> snackBars)
{
    ServiceRegistry &registry = QmlServices::registry();
    std::shared_ptr<ApiRepository> repository = registry.get<ApiRepository>();
    bool deleted = false;
    try {
        deleted = co_await repository->delteAllUserData();
    } catch (const std::exception &) {
        // Whatever went wrong, the user only learns that the data is still there.
        deleted = false;
    }

    if (deleted) {
        registry.get<AuthenticationBloc>()->add(AuthenticationBlocEventLogout{});
        if (screen)
            Navigation::closeScreen(screen);
    }
    if (snackBars) {
        SnackBarQueue::Bar bar;
        bar.message = QString::fromUtf8(deleted ? farewell : failure);
        snackBars->show(std::move(bar));
    }
    emit finished(deleted);
}

} // namespace lorvan
