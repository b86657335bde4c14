/*
 * Holds a plain pointer to the installed registry without owning it; asking before install() ends
 * the program.
 */
#include "QmlServices.h"

#include <QtGlobal>

namespace lorvan {

ServiceRegistry *QmlServices::s_registry = nullptr;

void QmlServices::install(ServiceRegistry *registry)
{
    s_registry = registry;
}

ServiceRegistry &QmlServices::registry()
{
    if (!s_registry)
        qFatal("No service registry installed for the QML screens");
    return *s_registry;
}

} // namespace lorvan
