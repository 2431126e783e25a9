#pragma once

#include <QVector>

// The sapwood ring that each measuring position stands for, for the flow rate
// through the stem: rings touch one another, the first starts at the xylem
// boundary, the deepest sapwood position's ring ends at the heartwood, and what
// the rings leave of the sapwood is the uncovered area.
class SapwoodRings
{
public:
    // n positions (row p at depth z0 + (n - 1 - p) d), xylem radius R, sapwood depth (all cm).
    SapwoodRings(int n, double distance, double firstDepth, double sapWoodDepth);
    void compute(double xylemRadius);

    const QVector<double>& areas() const { return m_areas; } // per row, cm2
    int deepestSapwoodRow() const { return m_deepest; }      // -1 when every position is in the heartwood
    double uncoveredArea() const { return m_uncovered; }     // cm2

private:
    int m_n;
    double m_distance, m_firstDepth, m_sapWoodDepth;
    QVector<double> m_areas;
    int m_deepest = -1;
    double m_uncovered = 0.0;
};
