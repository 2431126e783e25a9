#pragma once

#include "Plot3DTickRoom.h"

#include <qwt3d_scale.h>

// Ticks of the depth and value axes of a 3D surface at round numbers (1, 2
// or 5 times a power of ten apart), as close as the axis' room on screen
// lets their numbers stand without touching.
class Plot3DNumberScale : public Qwt3D::LinearScale
{
public:
    explicit Plot3DNumberScale(const Plot3DTickRoom& room);
    ~Plot3DNumberScale() override;

    QString ticLabel(unsigned int idx) const override;
    Qwt3D::Scale* clone() const override;

    // The round ticks from `start` to `stop` the room leaves space for, one
    // at least where the range holds a round number; a few at most, and at
    // once, for any finite range.
    static QVector<double> ticks(double start, double stop, const Plot3DTickRoom& room, double* step);
    // The number of a tick among ticks `step` apart.
    static QString label(double value, double step);

protected:
    int autoscale(double& a, double& b, double start, double stop, int ivals) override;
    void calculate() override;

private:
    Plot3DTickRoom room;
    double majorStep = 0.0;
};
