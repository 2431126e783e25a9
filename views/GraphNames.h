#pragma once

#include <QString>

// The short name of the graph on screen, which the export of the shown
// graph puts into the proposed image file name.
namespace GraphNames
{
// What the central widget shows.
struct Shown {
    int page = 0;          // 0 empty, 1 signals, 2 K-values, 3 calculations,
                           // 4 flux density / sap velocity, 5 flow rate, 6 Visualise
    int subPage = 0;       // K-values: 0 analysis, 1 evolution; flux and flow: 0 2D, 1 3D
    int sensorKind = 0;    // SensorKind
    bool symmetric = true; // the signals page's switch
    QString positionLabel; // the K-values position's label
    int graphType = 0;     // flux density 2D: 0 time graph, 1 radial profile, 2 both
    QString tabText;       // the Visualise page's current tab
};

QString name(const Shown& shown);

// Whether the flux density page presents flux density (HFD, TDP) rather
// than sap velocity.
bool isFluxDensityKind(int sensorKind);
} // namespace GraphNames
