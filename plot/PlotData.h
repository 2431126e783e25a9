#pragma once

#include "PlotEnvelope.h"

#include <QVector>
#include <qwt_series_data.h>

// The series behind every 2D curve. It keeps the full series as the view
// handed it over and a displayed series cut to the visible x range and
// reduced to the envelope (minimum and maximum) of small buckets, so that a
// curve of a million samples draws only a few points per pixel column. A
// bucket that holds a missing value (NaN) keeps a break where it lies, so a
// thinned curve lifts its pen over a gap as the whole one does and the value
// inspector finds no value there.
// Qwt 6.1 has no point filter of its own that is fast enough for that.
// Large buckets take their extremes from a min/max pyramid built on first
// need, so that zooming out over tens of millions of samples costs about as
// much as the pixels it fills.
class PlotData : public QwtPointSeriesData
{
public:
    PlotData(QVector<double> x, QVector<double> y, double resolution);
    ~PlotData() override;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    double x(size_t i) const { return displayedX[int(i)]; }
    double y(size_t i) const { return displayedY[int(i)]; }

    const QVector<double>& xData() const { return displayedX; }
    const QVector<double>& yData() const { return displayedY; }
    const QVector<double>& xDataUnfiltered() const { return unfilteredX; }
    const QVector<double>& yDataUnfiltered() const { return unfilteredY; }

    // Rebuilds the displayed series for the visible interval and the plot's
    // width in pixels.
    void filter(double xMin, double xMax, double width);

    // The displayed series' value at x, as the value inspector shows it: a
    // point's own value on it, the line between two points elsewhere, and
    // NaN over a break; the same whichever way the search comes.
    double yValueAt(double x);

    // Bytes held by the min/max pyramid (0 until a zoom out needs it).
    qint64 envelopeMemory() const { return envelope.memoryUsed(); }

private:
    QRectF fullBoundingRect() const;

    QVector<double> unfilteredX;
    QVector<double> unfilteredY;
    QVector<double> displayedX;
    QVector<double> displayedY;
    double resolution;
    int lastIndex;
    PlotEnvelope envelope;
    mutable QRectF bounds;
    mutable bool boundsKnown = false;
    // Whether the full series holds a value that is not finite, once known.
    bool breaks = false;
    bool breaksKnown = false;
};
