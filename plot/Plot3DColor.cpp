/*
 * Takes the z limits from the plot data's hull at each call, so the colours follow new data; x and
 * y play no part.
 */
#include "Plot3DColor.h"

#include "SurfaceMath.h"

#include <qwt3d_plot.h>

Plot3DColor::Plot3DColor(Qwt3D::Plot3D* plot, unsigned size) : Qwt3D::StandardColor(plot, size) {}

Plot3DColor::~Plot3DColor() = default;

Qwt3D::RGBA Plot3DColor::operator()(double, double, double z) const
{
    const Qwt3D::ParallelEpiped hull = data_->hull();
    const SurfaceMath::Rgb c = SurfaceMath::colour(z, hull.minVertex.z, hull.maxVertex.z);
    return Qwt3D::RGBA(c.r, c.g, c.b, 1.0);
}
