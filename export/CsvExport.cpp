/*
 * Drives the writing of one comma-separated file and leaves its content to the subclass. write()
 * fetches the series, writes the header through writeFileStart() and then calls writeRow() once
 * per row, so fetch() has to come before rowCount() and writeRow(). reloadProblem() fetches too,
 * because it judges the export by its row count.
 */
#include "CsvExport.h"

#include "ExportStream.h"
#include "Progress.h"
#include "TextEncoding.h"

#include <QBuffer>
#include <QCoreApplication>

CsvExport::CsvExport(Settings* settings, DataContainer* data) : m_settings(settings), m_data(data) {}

CsvExport::~CsvExport() = default;

bool CsvExport::writesUtf8(const QString& header) const
{
    return !TextEncoding::readsBackFromLatin1(header);
}

QString CsvExport::headerText()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // UTF-8 whatever the file will get, so that no character is lost before writesUtf8()
        // judges the text. The block ends the stream, whose destructor flushes into the buffer
        // before it is read.
        ExportStream text(&buffer, ExportStream::Encoding::Utf8);
        writeHeader(text);
    }
    // With its length: a name may hold a NUL, where the array's own form stops.
    const QByteArray& bytes = buffer.data();
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

void CsvExport::writeFileStart(ExportStream& out)
{
    // The header is made once: its program line names the time it is written.
    const QString header = headerText();
    out.setEncoding(writesUtf8(header) ? ExportStream::Encoding::Utf8 : ExportStream::Encoding::Latin1);
    out << header;
}

void CsvExport::adaptReloaded(Settings* target) const
{
    Q_UNUSED(target)
}

QString CsvExport::reloadProblem()
{
    const QString refusal = reloadRefusal();
    if (!refusal.isEmpty())
        return refusal;
    fetch();
    if (rowCount() < 2)
        return QCoreApplication::translate(
            "CsvExport", "Cannot reload the exported file. The current period holds fewer than "
                         "two measurements, and a data file needs at least two.");
    return QString();
}

bool CsvExport::progressStep(int row, int rows, bool everyRow)
{
    // Below 100 rows the divisor rows / 100 would be 0. With 250 rows it is 2, so the progress
    // moves on rows 0, 2, 4 and so on.
    if (everyRow || rows < 100)
        return true;
    return row % (rows / 100) == 0;
}

bool CsvExport::write(QIODevice* device, Progress* progress)
{
    fetch();
    ExportStream out(device);
    const int rows = rowCount();
    if (progress) {
        progress->begin(words().progressLabel, 0, rows);
        progress->setTitle(words().progressTitle);
    }
    writeFileStart(out);
    const bool everyRow = progressOnEveryRow();
    for (int row = 0; row < rows; ++row) {
        if (progress && progressStep(row, rows, everyRow))
            progress->setValue(row);
        writeRow(out, row);
    }
    // Flushed here because the destructor's flush cannot report its result.
    const bool written = out.flush();
    if (progress)
        progress->setValue(rows);
    return written;
}
