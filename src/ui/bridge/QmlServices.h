#pragma once

namespace lorvan {

class ServiceRegistry;

// The registry the QML singletons ask for the repository and the containers. The program
// (or a test) installs its registry before the first QML engine loads a screen, and keeps it
// alive until the engine is gone.
class QmlServices {
public:
    static void install(ServiceRegistry *registry);
    // Fails loudly when nothing was installed: a screen cannot work without its containers.
    static ServiceRegistry &registry();

private:
    static ServiceRegistry *s_registry;
};

} // namespace lorvan
