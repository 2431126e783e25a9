/*
 * Turns time axis labels upright and works out how many major steps fit a given length.
 */
#include "PlotTimeScaleDraw.h"

#include <QFontMetricsF>
#include <cmath>

PlotTimeScaleDraw::PlotTimeScaleDraw()
{
    setLabelRotation(-90.0);
    setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

PlotTimeScaleDraw::~PlotTimeScaleDraw() = default;

int PlotTimeScaleDraw::majorStepsFitting(const QFont& font, double length) const
{
    const QwtScaleDiv& div = scaleDiv();
    QList<double> values = div.ticks(QwtScaleDiv::MajorTick);
    values << div.lowerBound() << div.upperBound();
    double widest = 0.0;
    for (double value : values) {
        const QSizeF size = labelSize(font, value);
        // The label size already includes the rotation, so its extent along the axis is what
        // counts.
        widest = std::max(widest, orientation() == Qt::Horizontal ? size.width() : size.height());
    }
    // Half a line of the font between neighbouring labels reads as a gap.
    const double room = widest + 0.5 * QFontMetricsF(font).height();
    // Written as negations so that NaN also ends here.
    if (!(length > 0.0) || !(room > 0.0))
        return 1;
    // Capped before the conversion to int; 300 pixels with 25 per label give 12.
    return std::max(1, int(std::min(std::floor(length / room), 1000.0)));
}
