#pragma once

#include <QList>
#include <QRgb>
#include <QString>

#include <utility>

// The published test vectors of the Material colour rules, read from the shared
// reference file in the order it lists them.
struct ReferencePalette {
    QString name;
    double hue = 0.0;
    double chroma = 0.0;
    QList<std::pair<int, QRgb>> tones;
};

struct ReferenceScheme {
    QString seedText;
    QRgb seed = 0;
    double seedHue = 0.0;
    double seedChroma = 0.0;
    double seedTone = 0.0;
    QList<ReferencePalette> palettes;
    QList<std::pair<QString, QRgb>> roles;
};

// Throws std::runtime_error when the file is missing or not in the expected shape.
const QList<ReferenceScheme> &referenceSchemes();
