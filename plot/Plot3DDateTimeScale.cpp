#include "Plot3DDateTimeScale.h"

#include "SurfaceMath.h"

Plot3DDateTimeScale::Plot3DDateTimeScale(const QDateTime& origin) : origin(origin) {}

Plot3DDateTimeScale::~Plot3DDateTimeScale() = default;

QString Plot3DDateTimeScale::ticLabel(unsigned int idx) const
{
    if (idx >= majors_p.size())
        return QString();
    return SurfaceMath::timeLabel(origin, majors_p[idx]);
}

Qwt3D::Scale* Plot3DDateTimeScale::clone() const
{
    return new Plot3DDateTimeScale(origin);
}
