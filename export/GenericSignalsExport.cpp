/*
 * Lays a sensor's signals out as comma-separated rows that begin with one date-time field and the
 * day of the year. fetch() copies the time stamps and value columns that rowCount() and writeRow()
 * read, so it must run before them. writeHeader() does not look at those columns: it derives its
 * titles from the sensor kind and positions(), and the two line up only while both see the same
 * kind and position count. Values given to setPositions() and setZoned() therefore have to be in
 * place before fetching and writing start.
 */
#include "GenericSignalsExport.h"

#include "DataContainer.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "GenericDateTimeLayout.h"
#include "Preferences.h"
#include "Settings.h"
#include "StoredDateTime.h"

#include <QCoreApplication>

namespace
{
// The context string is part of the key under which a translation is found, so it has to stay the
// same as in the translation catalogues.
QString tr(const char* text)
{
    return QCoreApplication::translate("GenericSignalsExport", text);
}
} // namespace

ExportWords GenericSignalsExport::words() const
{
    // The values follow the field order of ExportWords. The placeholder rule gives a nameless
    // sensor the same "UnknownSensor" in the file name as sensorName() gives it in the columns.
    return {QStringLiteral("_Signals_"), tr("Export signals as"), tr("Export progress"),
            tr("Exporting signals"),     tr("Export signals"),    ExportWords::NameOrPlaceholder};
}

bool GenericSignalsExport::rawTemperatures() const
{
    return settings()->sensorKind == SensorKind::HrmRawTemperatures;
}

QString GenericSignalsExport::reloadRefusal() const
{
    if (rawTemperatures())
        return tr(
            "Cannot reload the exported signals file. Corvane does not support raw temperatures in .csv "
            "files. Only binary files (.bin) are allowed.");
    // The reader finds a sensor by its column title alone: the title must name
    // the sensor's kind, or the file would load without the sensor.
    const int kind = settings()->sensorKind;
    // Judged on the name writeHeader() uses, placeholder included, so an empty name is tested as
    // "UnknownSensor".
    const int titleKind = GenericDateTimeLayout::titleKind(GenericDateTimeLayout::columnTitle(sensorName()));
    if (kind == SensorKind::Hfd && titleKind != kind)
        return tr("Cannot reload the exported signals file. An HFD sensor is read back from this layout only "
                  "when its name contains \"HFD\".");
    if (kind == SensorKind::HrmVelocities && titleKind != kind)
        return tr("Cannot reload the exported signals file. An HRM velocity sensor is read back from this "
                  "layout only when its name contains \"VQJ\" and not \"HFD\".");
    if (kind == SensorKind::HrmVelocities &&
        !GenericDateTimeLayout::velocityUnits(Preferences::instance()->currentVelocityUnit))
        return tr("Cannot reload the exported signals file. Velocities are read back only in cm.h^-1; the "
                  "file is written in %1, the unit chosen in the preferences.")
            .arg(Preferences::instance()->currentVelocityUnit);
    if ((kind == SensorKind::Hfd || kind == SensorKind::HrmVelocities) && positions() < 1)
        return tr("Cannot reload the exported signals file. The sensor has no positions.");
    return QString();
}

QString GenericSignalsExport::sensorName() const
{
    return settings()->sensorName.isEmpty() ? QStringLiteral("UnknownSensor") : settings()->sensorName;
}

// A value from setZoned() wins, also when it is false; only -1 leaves the choice to the record's
// clock. Header and rows both ask here, so the format line and the stamps agree.
bool GenericSignalsExport::zoned() const
{
    return m_zoned >= 0 ? m_zoned == 1 : zonedClock(data()->clock());
}

// An explicit 0 counts as set and gives no value columns; only a negative number falls back to the
// sensor's own positions.
int GenericSignalsExport::positions() const
{
    return m_positions >= 0 ? m_positions : data()->positionsStringList().size();
}

// Builds the columns in file order. HFD positions keep their stored order, while both HRM kinds
// are turned round: with m = 3 the velocities come out as positions 2, 1, 0. An index beyond the
// stored series gives an empty column instead of none, so a source with fewer positions than m
// still fills the header's width.
void GenericSignalsExport::fetch()
{
    const int m = positions();
    m_columns.clear();
    switch (settings()->sensorKind) {
    case SensorKind::Hfd: {
        const DataContainer::Series symmetric = data()->symmetricDegrees();
        const DataContainer::Series asymmetric = data()->asymmetricDegrees();
        // Pairs stay together: two positions give symmetric 0, asymmetric 0, symmetric 1,
        // asymmetric 1, which matches the two titles per position in the header.
        for (int j = 0; j < m; ++j)
            m_columns << symmetric.value(j) << asymmetric.value(j);
        m_dateTimes = data()->dateTimes();
        break;
    }
    case SensorKind::HrmVelocities: {
        const DataContainer::Series velocities = data()->rawVelocities();
        for (int j = 0; j < m; ++j)
            m_columns << velocities.value(m - 1 - j);
        m_dateTimes = data()->dateTimes();
        break;
    }
    case SensorKind::HrmRawTemperatures: {
        const DataContainer::Series downstream = data()->rawTemperaturesDownstream();
        const DataContainer::Series upstream = data()->rawTemperaturesUpstream();
        for (int j = 0; j < m; ++j)
            m_columns << downstream.value(m - 1 - j) << upstream.value(m - 1 - j);
        // Raw temperatures have time stamps of their own, and the row count follows them. Using
        // dateTimes() here would put values beside the wrong times.
        m_dateTimes = data()->rawTemperaturesDateTimes();
        break;
    }
    default:
        m_dateTimes = data()->dateTimes();
        break;
    }
}

// The names line and the units line each hold one field per column of fetch(), and both end in a
// comma as the data rows do. A change to the columns of one kind has to be made in fetch() and in
// both loops here.
void GenericSignalsExport::writeHeader(ExportStream& out)
{
    const int kind = settings()->sensorKind;
    const int m = positions();
    const QString name = ExportText::headerField(sensorName());
    out << ExportText::programLine() << "\ndate time,DOY,";
    for (int j = 0; j < m; ++j) {
        if (kind == SensorKind::Hfd || kind == SensorKind::HrmRawTemperatures)
            out << name << ',' << name << ',';
        else if (kind == SensorKind::HrmVelocities)
            out << name << ',';
    }
    // The pattern describes the stamps writeRow() writes: ".zzz" goes with its milliseconds and "
    // t" with its zone text.
    out << '\n'
        << (rawTemperatures() ? "dd/MM/yyyy hh:mm:ss.zzz" : "dd/MM/yyyy hh:mm:ss") << (zoned() ? " t," : ",")
        << "DOY,";
    for (int j = 0; j < m; ++j) {
        switch (kind) {
        case SensorKind::Hfd:
            out << 2 * j << " (DegC)," << 2 * j + 1 << " (DegC),";
            break;
        case SensorKind::HrmVelocities:
            out << j << " (" << Preferences::instance()->currentVelocityUnit << "),";
            break;
        case SensorKind::HrmRawTemperatures: {
            // fetch() puts the highest position first, so j = 0 is the outer one. With m = 3 the
            // downstream titles are "0_OuterDownstream(DegC)", "2Downstream(DegC)" and
            // "4_InnerDownstream(DegC)". A single position meets the first test and is titled
            // outer.
            const char* side = j == 0 ? "_Outer" : (j == m - 1 ? "_Inner" : "");
            out << 2 * j << side << "Downstream(DegC)," << 2 * j + 1 << side << "Upstream(DegC),";
            break;
        }
        default:
            break;
        }
    }
    out << '\n';
}

void GenericSignalsExport::writeRow(ExportStream& out, int row)
{
    const QDateTime& dateTime = m_dateTimes.at(row);
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    out.writeDate(date);
    out << ' ';
    out.writeTime(time);
    if (rawTemperatures())
        out.writeMilliseconds(time);
    if (zoned()) {
        // A named zone by its name, so that the record keeps its clock; any
        // other by the offset its clock had then.
        const TimeLineClock clock = data()->clock();
        // offsetFromUtc() gives seconds and is taken from this row's own stamp, so the offset may
        // differ between rows; 3600 is passed on as 3600000 milliseconds.
        out << ' '
            << (clock.isZone() ? QString::fromLatin1(clock.zoneName())
                               : StoredDateTime::offsetText(qint64(dateTime.offsetFromUtc()) * 1000));
    }
    out << ',' << date.dayOfYear() << ',';
    // A column shorter than the time stamps yields NaN for the missing samples, which keeps the
    // number of fields equal in every row.
    for (const QVector<double>& column : qAsConst(m_columns))
        out << column.value(row, qQNaN()) << ',';
    out << '\n';
}
