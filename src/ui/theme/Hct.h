#pragma once

#include <QRgb>

namespace lorvan {

// Hue and chroma from CAM16, tone from CIE L*: a colour space where tone alone
// decides contrast, so colours of any hue can be paired by tone.
class Hct {
public:
    // The sRGB colour nearest to the asked hue, chroma and tone; its chroma is
    // lower when the asked one does not fit in the gamut.
    static Hct from(double hue, double chroma, double tone);
    static Hct fromArgb(QRgb argb);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    QRgb toArgb() const { return m_argb; }

private:
    explicit Hct(QRgb argb);

    QRgb m_argb = 0;
    double m_hue = 0.0;
    double m_chroma = 0.0;
    double m_tone = 0.0;
};

} // namespace lorvan
