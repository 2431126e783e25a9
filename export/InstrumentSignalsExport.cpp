/*
 * Writes a sensor's signals under five instrument header lines and a line of column titles, with
 * date, day of year and time as separate fields. suits() tells beforehand whether a sensor fits
 * this layout. fetch() then loads the stamps and columns that rowCount() and writeRow() use, in
 * the order in which writeHeader() names them.
 */
#include "InstrumentSignalsExport.h"

#include "DataContainer.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "Settings.h"

#include <QCoreApplication>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("InstrumentSignalsExport", text);
}

// Positions m-1 down to 0: the outer position comes first in an instrument file.
QVector<QVector<double>> reversed(const DataContainer::Series& series)
{
    return QVector<QVector<double>>(series.crbegin(), series.crend());
}
} // namespace

ExportWords InstrumentSignalsExport::words() const
{
    return {QStringLiteral("_Signals_"), tr("Export signals as"), tr("Export signals"),
            tr("Exporting signals"),     tr("Export signals"),    ExportWords::StoredName};
}

bool InstrumentSignalsExport::suits(const Settings* settings, const DataContainer* data)
{
    switch (settings->sensorKind) {
    case SensorKind::Dynagage:
    case SensorKind::Tdp:
        return true;
    case SensorKind::HrmVelocities: {
        // The meter layout names two velocity columns; other position counts
        // would come back mixed up.
        const QString name =
            settings->sensorName.isEmpty() ? QStringLiteral("UnknownSensor") : settings->sensorName;
        // A nameless sensor is tested as "UnknownSensor", which has no closing bracket and so does
        // not suit. "Meter 12 (SN123)" suits with two positions but not with three.
        return ExportText::hasInstrumentForm(name) && data->positionsStringList().size() == 2;
    }
    default:
        return false;
    }
}

void InstrumentSignalsExport::fetch()
{
    m_dateTimes = data()->dateTimes();
    switch (settings()->sensorKind) {
    // The series are cut to the position count before they are reversed: with three stored and two
    // positions, 1 and then 0 are written. Reversing first would keep the wrong ones.
    case SensorKind::HrmVelocities:
        // As stored, in cm/h: the accessor would apply the display unit.
        m_columns = reversed(data()->m_rawVelocities.mid(0, data()->positionsStringList().size()));
        break;
    case SensorKind::Dynagage:
        // Channels keep their stored order, which the titles Ah, Bh, Ch and Vin follow.
        m_columns = data()->dynagageChannels.mid(0, 4);
        break;
    case SensorKind::Tdp:
        m_columns = reversed(data()->tdpDeltaT.mid(0, data()->numPositions));
        break;
    default:
        m_columns.clear();
    }
}

// The stored name goes in even when empty, since nameFields() supplies the placeholder. "Meter 12
// (SN123)" gives the lines "Serial Number:,SN123" and "Instrument Name:,Meter 12".
void InstrumentSignalsExport::writeTagLines(ExportStream& out, const char* tag, const char* dataStart) const
{
    QString serial, instrument;
    ExportText::nameFields(settings()->sensorName, &serial, &instrument);
    out << tag << "\nCFMT_2E2C\nSerial Number:," << ExportText::headerField(serial) << "\nInstrument Name:,"
        << ExportText::headerField(instrument) << '\n'
        << dataStart << '\n';
}

void InstrumentSignalsExport::writeHeader(ExportStream& out)
{
    switch (settings()->sensorKind) {
    case SensorKind::HrmVelocities:
        writeTagLines(out, "#WZK_R1-3", "#DATA_START_416");
        out << "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr)\n";
        break;
    case SensorKind::Dynagage:
        writeTagLines(out, "#DYN", "#DATA_START");
        out << "Date,DOY,Time,Ah (mV),Bh (mV),Ch (mV),Vin (V)\n";
        break;
    case SensorKind::Tdp: {
        writeTagLines(out, "#TDP", "#DATA_START");
        out << "Date,DOY,Time,";
        // Two positions give "dT 1 (mV),dT 2 (mV)". Because fetch() reverses the series, dT 1
        // heads the highest position.
        for (int k = 1; k <= data()->numPositions; ++k)
            out << (k > 1 ? "," : "") << "dT " << k << " (mV)";
        out << '\n';
        break;
    }
    default:
        break;
    }
}

void InstrumentSignalsExport::writeRow(ExportStream& out, int row)
{
    const QDateTime& dateTime = m_dateTimes.at(row);
    const QDate date = dateTime.date();
    out.writeDate(date);
    out << ',' << date.dayOfYear() << ',';
    out.writeTime(dateTime.time());
    // The comma goes before each value, so rows end without one, like the title line. A sample
    // missing from a column is passed on as NaN and keeps its field.
    for (const QVector<double>& column : qAsConst(m_columns))
        out << ',' << column.value(row, qQNaN());
    out << '\n';
}
