#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Progress;
class VisualizeGraph;

// Writes the series of one Visualise graph as tab-separated text for further
// processing: a column per curve when all curves share one time line, else
// a file per curve. The series are those the graph draws: each curve that is
// not merged into another, joined with the curves merged into it and run
// through the graph's filters, hidden curves included; x positions on the
// graph's time axis become date-times again through its origin and offset.
class GraphDataExport
{
public:
    struct Column {
        QString title;
        QVector<double> x;
        QVector<double> y;
    };

    // Assembles the graph's drawn series. A null origin is set by the first
    // series loaded, with its clock, as when the graph is drawn afresh; a
    // given origin is on `clock`, the clock of the graph's time axis.
    GraphDataExport(VisualizeGraph* graph, const QDateTime& origin, double offset,
                    const TimeLineClock& clock);

    const QList<Column>& columns() const { return m_columns; }
    // Every curve has the first curve's x values, index by index (a NaN
    // never matches).
    bool sameTimeLines() const;

    // The files write() writes for `fileName`: that file, or the per-curve
    // files beside it; none for a graph without curves.
    QStringList outputPaths(const QString& fileName) const;
    // Asks once, in the words of the save dialog, before write() replaces
    // files that exist, naming those files (a project's data file, which is
    // never written, is not asked about). False when the user says No:
    // nothing is to be written then.
    bool mayReplace(const QString& fileName) const;

    // Writes `fileName` (one file) or the per-curve files beside it, with a
    // progress, and reports what the user must know: a file that cannot be
    // written (the files before it stay) and the per-curve notice. Nothing
    // at all for a graph without curves. The paths written.
    QStringList write(const QString& fileName);

    // The per-curve files of `fileName`: the name without its own ".txt" suffix
    // in any case (the whole name when it has none), "_", the title and ".txt". A title's
    // path separators and control characters become "-", so every file stays
    // beside the chosen one, and a name already given gets "_2", "_3" ...
    static QStringList curveFileNames(const QString& fileName, const QStringList& titles);

    // A sample's date-time: origin + (x - offset) seconds in whole milliseconds.
    QDateTime dateTimeAt(double x) const;

private:
    // One file: the header, then a row per sample of the first column; the
    // progress follows the rows when one is given. False with the reason when
    // the file cannot be opened or not every byte reached it.
    bool writeFile(const QString& path, const QList<Column>& columns, Progress* rows, QString* error) const;

    QList<Column> m_columns;
    QDateTime m_origin;
    double m_offset;
    TimeLineClock m_clock; // of the dates written
};
