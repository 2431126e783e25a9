#pragma once

#include <QDateTime>
#include <qwt3d_scale.h>

// Linear ticks on the time axis of a 3D surface, labelled with the date and
// time they stand for: axis value 0 is `origin`, values are seconds.
class Plot3DDateTimeScale : public Qwt3D::LinearScale
{
public:
    explicit Plot3DDateTimeScale(const QDateTime& origin);
    ~Plot3DDateTimeScale() override;

    QString ticLabel(unsigned int idx) const override;
    Qwt3D::Scale* clone() const override;

    QDateTime origin;
};
