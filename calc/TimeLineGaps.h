#pragma once

#include <QVector>

// A sensor's time line as its curves are drawn: where the daily totals find
// a gap in the record, or a break where time runs back, a point without a
// value (NaN) lies between the samples on either side, so every curve drawn
// against it lifts its pen there and the value inspector finds nothing, as
// the totals leave those days without one. Found once for a time line and
// applied to each series drawn against it; a time line without gaps is
// handed on as it is, not copied.
class TimeLineGaps
{
public:
    // `seconds`: the measurements' places on the time axis, in record order.
    explicit TimeLineGaps(const QVector<double>& seconds);
    // A time line of several samples per measurement (raw temperatures):
    // `counts[m]` samples belong to measurement m of `measurements`, and the
    // line breaks after the last sample of a measurement that opens a gap
    // there, never between the samples of one measurement.
    TimeLineGaps(const QVector<double>& seconds, const QVector<double>& measurements,
                 const QVector<int>& counts);

    // The time line with a point at the start of each gap.
    const QVector<double>& seconds() const { return m_seconds; }

    // A series of the time line's samples with NaN at each gap point; empty
    // for a series of another length (one not calculated for these samples).
    QVector<double> values(const QVector<double>& values) const;

private:
    void place(const QVector<double>& seconds);

    int m_samples;
    QVector<int> m_breaks; // the samples a gap follows, in order
    QVector<double> m_seconds;
};
