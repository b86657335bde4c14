#pragma once

#include "browsers/BrowserProfile.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// A browser profile found on this machine, as the import screen lists it and hands it to
// BackgroundJob.importProfile: its browser ("Firefox", "Brave (Flatpak)") and name.
class BrowserProfileValue {
    Q_GADGET
    QML_VALUE_TYPE(browserProfile)
    Q_PROPERTY(QString browser READ browser CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    BrowserProfileValue() = default;
    explicit BrowserProfileValue(BrowserProfile profile)
        : m_profile(std::move(profile))
    {
    }

    QString browser() const { return m_profile.browser; }
    QString name() const { return m_profile.name; }
    const BrowserProfile &profile() const { return m_profile; }

    bool operator==(const BrowserProfileValue &) const = default;

private:
    BrowserProfile m_profile;
};

} // namespace lorvan
