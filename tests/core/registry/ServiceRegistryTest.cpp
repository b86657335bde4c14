/*
 * Exercises ServiceRegistry with small local types and a probe container. registerChain sets up
 * three types that depend on one another, and their factories write to a shared list, which shows
 * both the order and the number of creations. The other tests cover refused lookups and
 * registrations, and the closing of containers by closeAll() or by the end of the registry.
 */
#include "registry/ServiceRegistry.h"

#include "../bloc/ProbeBloc.h"

#include <QCoreApplication>
#include <QTest>

using namespace lorvan;

namespace {

struct Repository { };

struct First {
    std::shared_ptr<Repository> repository;
};

struct Second {
    std::shared_ptr<Repository> repository;
    std::shared_ptr<First> first;
};

struct Unregistered { };

// Registers Repository, First, Second, each factory noting what it made.
void registerChain(ServiceRegistry &registry, QStringList &made)
{
    // The list is captured by reference, so it must outlive any lookup that can still run a
    // factory; the tests declare it before the registry.
    registry.registerFactory<Repository>([&made](ServiceRegistry &) {
        made << "Repository";
        return std::make_shared<Repository>();
    });
    // The note is made after the nested lookup, so "Repository" lands in the list before "First".
    registry.registerFactory<First>([&made](ServiceRegistry &r) {
        auto first = std::make_shared<First>(First{r.get<Repository>()});
        made << "First";
        return first;
    });
    // Repository is reached twice, directly and through First, which lets a test check that both
    // ways lead to one object.
    registry.registerFactory<Second>([&made](ServiceRegistry &r) {
        auto repository = r.get<Repository>();
        auto first = r.get<First>();
        made << "Second";
        return std::make_shared<Second>(Second{repository, first});
    });
}

} // namespace

class ServiceRegistryTest : public QObject {
    Q_OBJECT

private slots:
    void createsLazilyInDependencyOrderOncePerType();
    void refusesLookupsItCannotAnswer();
    void closesTheContainersItMadeAtTeardown();
};

void ServiceRegistryTest::createsLazilyInDependencyOrderOncePerType()
{
    QStringList made;
    ServiceRegistry registry;
    registerChain(registry, made);
    QVERIFY(made.isEmpty());
    QVERIFY(!registry.isCreated<Repository>());

    const auto second = registry.get<Second>();
    QCOMPARE(made, QStringList({"Repository", "First", "Second"}));

    QCOMPARE(registry.get<Second>(), second);
    QCOMPARE(registry.get<First>(), second->first);
    QCOMPARE(registry.get<Repository>(), second->repository);
    QCOMPARE(second->first->repository, second->repository);
    QCOMPARE(made.size(), 3);
}

void ServiceRegistryTest::refusesLookupsItCannotAnswer()
{
    QStringList made;
    ServiceRegistry registry;
    registerChain(registry, made);
    QVERIFY_THROWS_EXCEPTION(RegistryError, registry.get<Unregistered>());
    // A second factory for a type already registered is refused as well.
    QVERIFY_THROWS_EXCEPTION(
        RegistryError, registry.registerFactory<First>([](ServiceRegistry &) { return std::make_shared<First>(); }));

    // A factory asking for a type registered after its own: refused, and nothing is kept.
    ServiceRegistry backwards;
    // First is registered by the time of the lookup and is still refused, so it is the order of
    // registration that counts.
    backwards.registerFactory<Repository>([](ServiceRegistry &r) {
        r.get<First>();
        return std::make_shared<Repository>();
    });
    backwards.registerFactory<First>([](ServiceRegistry &) { return std::make_shared<First>(); });
    QVERIFY_THROWS_EXCEPTION(RegistryError, backwards.get<Repository>());
    QVERIFY(!backwards.isCreated<Repository>());
    QVERIFY(!backwards.isCreated<First>());
}

void ServiceRegistryTest::closesTheContainersItMadeAtTeardown()
{
    // Declared outside both scopes, so the container outlives the registry that made it and can
    // still be asked whether it was closed.
    std::shared_ptr<ProbeBloc> bloc;
    {
        ServiceRegistry registry;
        registry.registerFactory<ProbeBloc>([](ServiceRegistry &) { return std::make_shared<ProbeBloc>(); });
        bloc = registry.get<ProbeBloc>();
        QVERIFY(!bloc->isClosed());
        registry.closeAll();
        QVERIFY(bloc->isClosed());
    }
    {
        // No closeAll() here: the end of the scope alone has to close the container.
        ServiceRegistry registry;
        registry.registerFactory<ProbeBloc>([](ServiceRegistry &) { return std::make_shared<ProbeBloc>(); });
        bloc = registry.get<ProbeBloc>();
    }
    QVERIFY(bloc->isClosed());
    // An event added after closing must not be started, even once the posted events are delivered.
    bloc->add(ProbeEventSet{"after teardown"});
    QCoreApplication::sendPostedEvents();
    QVERIFY(bloc->started.isEmpty());
}

QTEST_GUILESS_MAIN(ServiceRegistryTest)
#include "ServiceRegistryTest.moc"
