#pragma once

#include <QImage>
#include <QString>

class QwtPlot;

// Pictures of graphs for the export of the shown graph.
namespace GraphImage
{
// The plot with its title, axes and legend drawn by the plot renderer's
// defaults on a white image of the given size.
QImage render(QwtPlot* plot, int width, int height);
// `top` above `bottom`, as wide as the wider of the two.
QImage stacked(const QImage& top, const QImage& bottom);
// Writes the image at quality 100 in the format of the file name's suffix.
// Either the whole file is written or none is (an earlier file of that
// name stays as it was); on failure `error` says why.
bool write(const QImage& image, const QString& fileName, QString* error);
} // namespace GraphImage
