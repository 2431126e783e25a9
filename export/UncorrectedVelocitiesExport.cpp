/*
 * Writes stored raw velocities as rows of date, day of year, time and one field per position,
 * below a fixed header. fetch() takes the time stamps and columns that rowCount() and writeRow()
 * read; writeHeader() uses only the settings and works without it.
 */
#include "UncorrectedVelocitiesExport.h"

#include "DataContainer.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "Settings.h"

#include <QCoreApplication>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("UncorrectedVelocitiesExport", text);
}
} // namespace

ExportWords UncorrectedVelocitiesExport::words() const
{
    return {QStringLiteral("_UncorrectedVelocities_"),
            tr("Export uncorrected velocities as"),
            tr("Export progress"),
            tr("Exporting uncorrected velocities"),
            tr("Export uncorrected velocities"),
            ExportWords::StoredName};
}

void UncorrectedVelocitiesExport::adaptReloaded(Settings* target) const
{
    target->sensorKind = SensorKind::HrmVelocities;
}

void UncorrectedVelocitiesExport::fetch()
{
    m_dateTimes = data()->dateTimes();
    // In cm/h as stored, outer position first.
    const int m = data()->positionsStringList().size();
    // Without this, a second fetch() would append its columns to the earlier ones.
    m_columns.clear();
    // Reverses the stored order: with two positions, column 0 takes stored index 1 and column 1
    // takes index 0. An index that is not stored gives an empty column.
    for (int j = 0; j < m; ++j)
        m_columns << data()->m_rawVelocities.value(m - 1 - j);
}

void UncorrectedVelocitiesExport::writeHeader(ExportStream& out)
{
    QString serial, instrument;
    ExportText::nameFields(settings()->sensorName, &serial, &instrument);
    out << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:," << ExportText::headerField(serial) << "\nInstrument Name:,"
        << ExportText::headerField(instrument)
        << "\n#DATA_START_416\nDate,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),\n";
}

void UncorrectedVelocitiesExport::writeRow(ExportStream& out, int row)
{
    const QDateTime& dateTime = m_dateTimes.at(row);
    const QDate date = dateTime.date();
    out.writeDate(date);
    out << ',' << date.dayOfYear() << ',';
    out.writeTime(dateTime.time());
    out << ',';
    // A column that ends before this row gives NaN, so the number of fields stays the same.
    for (const QVector<double>& column : qAsConst(m_columns))
        out << column.value(row, qQNaN()) << ',';
    out << '\n';
}
