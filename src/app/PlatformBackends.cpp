/*
 * Sets the names and file format QSettings uses by default, then checks that a configuration
 * folder and xdg-open can be found. Each step reports a problem by throwing, and installGuarded()
 * turns that into a message on stderr, so a failure in the first step does not skip the second.
 */
#include "PlatformBackends.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace lorvan {

namespace {

void installPreferencesStore()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Lorvan"));
    QCoreApplication::setApplicationName(QStringLiteral("Lorvan"));
    // Affects only QSettings objects constructed later without an explicit format, so it must run
    // before the first of them.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    if (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).isEmpty())
        throw std::runtime_error("no folder for configuration files is known");
}

void installUrlOpener()
{
    // QDesktopServices hands URLs to xdg-open on Linux desktops.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        throw std::runtime_error("xdg-open was not found on the PATH");
}

void installGuarded(const char *name, const std::function<void()> &install)
{
    try {
        install();
    } catch (const std::exception &error) {
        std::fprintf(stderr,
                     "%s threw an error: %s. The app may not function as expected until you remove this "
                     "plugin from the build.\n",
                     name, error.what());
    }
}

} // namespace

void installPlatformBackends()
{
    installGuarded("Preferences store (QSettings, INI)", installPreferencesStore);
    installGuarded("URL opener (QDesktopServices, xdg-open)", installUrlOpener);
}

} // namespace lorvan
