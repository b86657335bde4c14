#pragma once

#include "ViewingConditions.h"

#include <QRgb>

namespace lorvan {

// A colour's appearance under CAM16: how light, how colourful and which hue a
// viewer sees, rather than how the screen makes it.
class Cam16 {
public:
    static Cam16 fromArgb(QRgb argb, const ViewingConditions &conditions = ViewingConditions::standard());
    static Cam16 fromXyz(const colormath::Vec3 &xyz, const ViewingConditions &conditions);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double j() const { return m_j; }
    double q() const { return m_q; }
    double m() const { return m_m; }
    double s() const { return m_s; }

private:
    double m_hue = 0.0;
    double m_chroma = 0.0;
    double m_j = 0.0;
    double m_q = 0.0;
    double m_m = 0.0;
    double m_s = 0.0;
};

} // namespace lorvan
