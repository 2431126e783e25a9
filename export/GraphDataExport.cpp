/*
 * Turns a graph's curves into tab-separated text, in one file or in one per curve. The constructor
 * assembles all columns once, and the later steps read only those. sameTimeLines() decides between
 * the two forms, and outputPaths() applies that decision for mayReplace() as well as for the
 * per-curve branch of write(), so the user is asked about the same names that are written. write()
 * does not ask before replacing, so mayReplace() has to be called first.
 */
#include "GraphDataExport.h"

#include "DataFilePath.h"
#include "ExportRunner.h"
#include "ExportText.h"
#include "OutputFile.h"
#include "Progress.h"
#include "Prompts.h"
#include "RegularFile.h"
#include "TimeLineClock.h"
#include "VisualizeCurveAssembly.h"
#include "VisualizeGraph.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <cmath>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("GraphDataExport", text);
}

QString boxTitle()
{
    return tr("Export current graph data");
}

void cannotWrite(const QString& path, const QString& reason)
{
    Prompts::instance()->warning(boxTitle(), tr("Cannot write file: \n\"%1\"\n%2.").arg(path, reason));
}

// The part of a curve title that enters a file name.
QString safeTitle(QString title)
{
    // Both kinds of slash are replaced on every platform, so "In/Out" becomes "In-Out" and cannot
    // lead into another folder.
    for (QChar& c : title)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            c = '-';
    return title;
}
} // namespace

// The graph is used only during construction. Origin, offset and clock are handed over by address,
// so what the first series sets holds for the later ones and for dateTimeAt(). Without a graph
// there are no columns, and nothing is written.
GraphDataExport::GraphDataExport(VisualizeGraph* graph, const QDateTime& origin, double offset,
                                 const TimeLineClock& clock)
    : m_origin(origin), m_offset(offset), m_clock(clock)
{
    if (!graph)
        return;
    for (VisualizeGraphCurve& curve : graph->curves) {
        // This curve's data is already joined into the curve it is merged with; a column of its
        // own would write it twice.
        if (curve.mergedWith)
            continue;
        VisualizeCurveSeries series;
        // A root whose series cannot be loaded is drawn empty, and written so.
        VisualizeCurveAssembly::assemble(graph, &curve, &m_origin, &m_offset, &series, &m_clock);
        m_columns.append({curve.title, series.seconds, series.values});
    }
}

// True for no columns at all, so callers test for that before they use the first column.
bool GraphDataExport::sameTimeLines() const
{
    for (const Column& column : m_columns) {
        const QVector<double>& first = m_columns.first().x;
        if (column.x.size() != first.size())
            return false;
        // The comparison is exact, without a tolerance. The first column is also compared with
        // itself, so a NaN in it gives false even for a single curve.
        for (int i = 0; i < first.size(); ++i)
            if (!(column.x.at(i) == first.at(i)))
                return false;
    }
    return true;
}

// Example: x = 90061.5 with an offset of 86400 is 3661.5 s, so 3661500 ms or 1:01:01.5 after the
// origin. The limit of 1e16 also keeps the conversion to qint64 within its range, and fractions of
// a millisecond are cut off.
QDateTime GraphDataExport::dateTimeAt(double x) const
{
    const double ms = (x - m_offset) * 1000.0;
    // A position off any calendar has no date-time.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e16)
        return QDateTime();
    return m_clock.after(m_origin, qint64(ms));
}

// Gives one name per title in the same order, which write() relies on to pair names with columns.
// For "plot.txt" the titles "A", "A" and "A_2" give "plot_A.txt", "plot_A_2.txt" and
// "plot_A_2_2.txt": the numbered name of the second curve is remembered too, so the third has to
// move aside.
QStringList GraphDataExport::curveFileNames(const QString& fileName, const QStringList& titles)
{
    // Only the file name's own ".txt", in any case: a folder "my.txt.d" or a
    // name "x.txt.csv" keeps its dots, and so every file stays in its folder.
    const QString base =
        DataFilePath::hasSuffix(fileName, DataFilePath::Suffix::Txt) ? fileName.chopped(4) : fileName;
    QStringList names;
    QSet<QString> given;
    for (const QString& title : titles) {
        const QString stem = base + '_' + safeTitle(title);
        QString name = stem + QStringLiteral(".txt");
        for (int n = 2; given.contains(name); ++n)
            name = stem + '_' + QString::number(n) + QStringLiteral(".txt");
        given.insert(name);
        names << name;
    }
    return names;
}

// Needs at least one column, since the first one supplies the x values for all rows.
bool GraphDataExport::writeFile(const QString& path, const QList<Column>& columns, Progress* rows,
                                QString* error) const
{
    // Tested before the file is opened, so a project's data file is not touched.
    if (ExportRunner::isProjectDataFile(path)) {
        *error = tr("It is a data file of the project and is left as it is");
        return false;
    }
    OutputFile file(path);
    if (!RegularFile::openForWriting(&file, error, QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // Ten significant digits, not ten decimals: 1234.56789012 is written as 1234.56789.
    stream.setRealNumberPrecision(10);
    stream << "Date\tDOY\tTime";
    for (const Column& column : columns)
        stream << '\t' << column.title;
    stream << '\n';

    const QVector<double>& x = columns.first().x;
    const int count = x.size();
    const int step = count / 100;
    for (int j = 0; j < count; ++j) {
        // Below 100 rows the step is 0, so the count must be tested before the remainder is taken.
        // With 250 rows the step is 2 and every second row reports.
        if (rows && (count < 100 || j % step == 0))
            rows->setValue(j);
        // An x without a date-time still gets its row, with 0 as the day of the year.
        const QDateTime at = dateTimeAt(x.at(j));
        stream << ExportText::shortDate(at.date()) << '\t' << at.date().dayOfYear() << '\t'
               << ExportText::shortTime(at.time());
        // A point without a value (a break, such as a day without a daily
        // total) leaves its field empty rather than writing "nan".
        for (const Column& column : columns) {
            stream << '\t';
            if (j < column.y.size() && !std::isnan(column.y.at(j)))
                stream << column.y.at(j);
        }
        stream << '\n';
    }
    // Buffered text reaches the file only here, so a failed write shows in the status only after
    // the flush.
    stream.flush();
    return RegularFile::commit(&file, error, stream.status() == QTextStream::Ok);
}

QStringList GraphDataExport::outputPaths(const QString& fileName) const
{
    // Must come first, because sameTimeLines() is true without columns and would announce a file
    // that write() does not produce.
    if (m_columns.isEmpty())
        return {};
    if (sameTimeLines())
        return {fileName};
    QStringList titles;
    for (const Column& column : m_columns)
        titles << column.title;
    return curveFileNames(fileName, titles);
}

bool GraphDataExport::mayReplace(const QString& fileName) const
{
    QStringList existing;
    for (const QString& path : outputPaths(fileName)) {
        const QFileInfo info(path);
        // Only what would be replaced: a folder, a pipe or a data file is
        // refused when it comes to be written.
        if (info.isFile() && !ExportRunner::isProjectDataFile(path))
            existing << info.fileName();
    }
    if (existing.isEmpty())
        return true;
    // The last name is split off for the wording: a, b and c read "a, b and c already exist".
    const QString last = existing.takeLast();
    const QString text =
        existing.isEmpty()
            ? tr("%1 already exists.\nDo you want to replace it?").arg(last)
            : tr("%1 and %2 already exist.\nDo you want to replace them?").arg(existing.join(", "), last);
    return Prompts::instance()->warning(boxTitle(), text, QString(), Prompts::Yes | Prompts::No,
                                        Prompts::No) == Prompts::Yes;
}

QStringList GraphDataExport::write(const QString& fileName)
{
    if (m_columns.isEmpty())
        return {};
    const QString label = tr("Export progress");
    const QString title = tr("Exporting current graph data");
    QString error;
    if (sameTimeLines()) {
        // The range stays at least 1 wide when the curves have no samples; the file then holds
        // just its header line.
        ProgressScope progress(label, 0, qMax(1, m_columns.first().x.size()), title);
        const bool written = writeFile(fileName, m_columns, progress.operator->(), &error);
        progress.finish();
        if (!written) {
            cannotWrite(fileName, error);
            return {};
        }
        return {fileName};
    }

    const QStringList names = outputPaths(fileName);
    QStringList written;
    {
        ProgressScope progress(label, 0, m_columns.size(), title);
        // The progress counts files here, so writeFile() gets none for its rows. The first failure
        // ends the export and returns the files finished so far, without the notice below.
        for (int k = 0; k < m_columns.size(); ++k) {
            progress->setValue(k + 1);
            if (!writeFile(names.at(k), {m_columns.at(k)}, nullptr, &error)) {
                progress.finish();
                cannotWrite(names.at(k), error);
                return written;
            }
            written << names.at(k);
        }
    }
    Prompts::instance()->warning(
        tr("Multiple files created"),
        tr("Since not all timelines were identical, separate files were created for each curve.\n\n"
           "Files were named: [base file name]_[curve name].txt"));
    return written;
}
