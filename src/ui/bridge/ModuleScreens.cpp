/*
 * Maps a type name to its page in the resources; url() does not check that the page exists,
 * contains() does.
 */
#include "ModuleScreens.h"

#include <QFile>

namespace lorvan {

bool ModuleScreens::contains(const QString &typeName)
{
    return !typeName.isEmpty() && QFile::exists(QStringLiteral(":/Lorvan/") + typeName + QStringLiteral(".qml"));
}

QUrl ModuleScreens::url(const QString &typeName)
{
    return QUrl(QStringLiteral("qrc:/Lorvan/") + typeName + QStringLiteral(".qml"));
}

} // namespace lorvan
