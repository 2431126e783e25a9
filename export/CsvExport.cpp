#include "CsvExport.h"

#include "ExportStream.h"
#include "Progress.h"
#include "Settings.h"
#include "TextEncoding.h"

#include <QCoreApplication>

CsvExport::CsvExport(Settings* settings, DataContainer* data) : m_settings(settings), m_data(data) {}

CsvExport::~CsvExport() = default;

bool CsvExport::writesUtf8() const
{
    return m_settings && !TextEncoding::readsBackFromLatin1(m_settings->sensorName);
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
    if (everyRow || rows < 100)
        return true;
    return row % (rows / 100) == 0;
}

bool CsvExport::write(QIODevice* device, Progress* progress)
{
    fetch();
    ExportStream out(device, writesUtf8() ? ExportStream::Encoding::Utf8 : ExportStream::Encoding::Latin1);
    const int rows = rowCount();
    if (progress) {
        progress->begin(words().progressLabel, 0, rows);
        progress->setTitle(words().progressTitle);
    }
    writeHeader(out);
    const bool everyRow = progressOnEveryRow();
    for (int row = 0; row < rows; ++row) {
        if (progress && progressStep(row, rows, everyRow))
            progress->setValue(row);
        writeRow(out, row);
    }
    const bool written = out.flush();
    if (progress)
        progress->setValue(rows);
    return written;
}
