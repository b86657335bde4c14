#pragma once

#include <memory>

namespace lorvan {

class ServiceRegistry;
class SessionStore;

// Registers the repository, the four containers of the collection, the results of link
// checks and the job container, in dependency order. Nothing is made
// here: each object is made on the first lookup of its type, and each container is sent its
// first event right after it was made. The store is the one the repository will use: the
// keychain-backed one in the program, an in-memory one in tests.
void registerLorvanServices(ServiceRegistry &registry, std::shared_ptr<SessionStore> store);

} // namespace lorvan
