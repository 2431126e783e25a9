/*
 * Draws a plot into a bitmap, joins two bitmaps vertically and saves a bitmap to disk. render()
 * and stacked() both start from a white image at least one pixel high. write() checks the image
 * and the format before it opens the output, then either commits the file or discards it.
 */
#include "GraphImage.h"

#include "OutputFile.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

QImage GraphImage::render(QwtPlot* plot, int width, int height)
{
    // A size of 0 by 300 gives a blank 1 by 300 image rather than a null one, which write() would
    // refuse.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (plot && width > 0 && height > 0) {
        QPainter painter(&image);
        QwtPlotRenderer renderer;
        renderer.render(plot, &painter, QRectF(0, 0, width, height));
    }
    return image;
}

QImage GraphImage::stacked(const QImage& top, const QImage& bottom)
{
    // A 600 by 400 image above a 500 by 300 one gives 600 by 700, with the right 100 pixels of the
    // lower part left white.
    QImage image(qMax(top.width(), bottom.width()), qMax(1, top.height() + bottom.height()),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, top);
    painter.drawImage(0, top.height(), bottom);
    return image;
}

bool GraphImage::write(const QImage& image, const QString& fileName, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QCoreApplication::translate("GraphImage", "There is no graph to save"));
    // Lower case lets "graph.PNG" match the writer's "png".
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return fail(QCoreApplication::translate("GraphImage", "The image format \"%1\" is not supported")
                        .arg(QString::fromLatin1(format)));
    OutputFile file(fileName);
    QString unopened;
    if (!RegularFile::openForWriting(&file, &unopened))
        return fail(unopened);
    QImageWriter writer(&file, format);
    writer.setQuality(100);
    if (!writer.write(image)) {
        // A refusal of the disk says more than the writer's "Unknown error".
        QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        RegularFile::discard(&file, &reason);
        return fail(reason);
    }
    QString unwritten;
    if (!RegularFile::commit(&file, &unwritten))
        return fail(unwritten);
    return true;
}
