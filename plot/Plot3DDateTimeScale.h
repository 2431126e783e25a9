#pragma once

#include "TimeLineClock.h"

#include "Plot3DTickRoom.h"

#include <QDateTime>
#include <QStringList>
#include <qwt3d_scale.h>

// Ticks on the time axis of a 3D surface at whole minutes, hours or days of
// the time line's clock (the origin's: the local clock or a stamp's zone),
// labelled with the date and time they stand for (the date alone where every
// tick falls at midnight): axis value 0 is `origin`, values are seconds. The
// step is the shortest of 1, 2, 5, 10, 15 and 30 minutes, 1, 2, 3, 6 and 12
// hours, and 1, 2, 5, 7, 14, 28 days and longer that leaves the labels room
// on screen.
class Plot3DDateTimeScale : public Qwt3D::LinearScale
{
public:
    Plot3DDateTimeScale(const QDateTime& origin, const TimeLineClock& clock, const Plot3DTickRoom& room);
    ~Plot3DDateTimeScale() override;

    QString ticLabel(unsigned int idx) const override;
    Qwt3D::Scale* clone() const override;

    struct Ticks {
        QVector<double> majors;
        QVector<double> minors;
        QStringList labels;
    };
    static Ticks ticks(const QDateTime& origin, double start, double stop, const Plot3DTickRoom& room,
                       const TimeLineClock& clock);

protected:
    int autoscale(double& a, double& b, double start, double stop, int ivals) override;
    void calculate() override;

private:
    QDateTime origin;
    TimeLineClock clock;
    Plot3DTickRoom room;
    QStringList labels;
};
