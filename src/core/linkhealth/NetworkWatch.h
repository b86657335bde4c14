#pragma once

#include <QObject>

#include <memory>

namespace lorvan {

// What this computer's platform says of its network: connected or not, and whether it is
// behind a network sign-in page (a captive portal, as on a hotel's or a train's network).
// Unknown where the platform cannot tell: the check then goes by what its run shows.
// The platform's own watch is fed by QNetworkInformation (NetworkManager on Linux); any
// other is told by whoever made it, as a test tells it "offline".
class NetworkWatch : public QObject {
    Q_OBJECT
public:
    enum class Reach { Unknown, Connected, Disconnected };

    Reach reach() const { return m_reach; }
    bool isBehindPortal() const { return m_behindPortal; }
    void tell(Reach reach, bool behindPortal);

    // One for the whole program, made on first use (on the thread of the user interface).
    static std::shared_ptr<NetworkWatch> platform();

signals:
    void changed();

private:
    Reach m_reach = Reach::Unknown;
    bool m_behindPortal = false;
};

} // namespace lorvan
