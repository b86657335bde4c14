#include "linkhealth/NetworkWatch.h"

#include <QNetworkInformation>

namespace lorvan {

namespace {

NetworkWatch::Reach reachOf(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
        return NetworkWatch::Reach::Disconnected;
    // A local network only still reaches the sites on it.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return NetworkWatch::Reach::Connected;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return NetworkWatch::Reach::Unknown;
}

void follow(NetworkWatch *watch, QNetworkInformation *information)
{
    const auto tell = [watch, information] {
        const bool portal = information->supports(QNetworkInformation::Feature::CaptivePortal)
            && information->isBehindCaptivePortal();
        watch->tell(reachOf(information->reachability()), portal);
    };
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, watch, tell);
    QObject::connect(information, &QNetworkInformation::isBehindCaptivePortalChanged, watch, tell);
    tell();
}

} // namespace

void NetworkWatch::tell(Reach reach, bool behindPortal)
{
    if (reach == m_reach && behindPortal == m_behindPortal)
        return;
    m_reach = reach;
    m_behindPortal = behindPortal;
    emit changed();
}

std::shared_ptr<NetworkWatch> NetworkWatch::platform()
{
    // Kept while a check holds it; made again, and asked again, for the next one.
    static std::weak_ptr<NetworkWatch> shared;
    if (auto watch = shared.lock())
        return watch;
    auto watch = std::make_shared<NetworkWatch>();
    // Where no back-end loads (no NetworkManager, a container), the watch stays Unknown.
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend())
        follow(watch.get(), QNetworkInformation::instance());
    shared = watch;
    return watch;
}

} // namespace lorvan
