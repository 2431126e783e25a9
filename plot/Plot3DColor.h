#pragma once

#include <qwt3d_color.h>

// The colour map of the 3D surfaces: green for reverse flow, yellow at 0,
// red at half the largest value and white at the largest, read against the
// value limits of the surface it colours. The colour vector it keeps (set by
// the surface view) feeds the colour legend.
class Plot3DColor : public Qwt3D::StandardColor
{
public:
    Plot3DColor(Qwt3D::Plot3D* plot, unsigned size);

    Qwt3D::RGBA operator()(double x, double y, double z) const override;
    using Qwt3D::StandardColor::operator();

protected:
    ~Plot3DColor() override;
};
