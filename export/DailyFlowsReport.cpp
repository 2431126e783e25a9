/*
 * Writes one line per day with two flow volumes taken from the sensor's container. fetch() fills
 * the dates and both series, which writeRow() reads by the same row index; the number of dates
 * sets the number of rows. Under the program line the header has two lines, the column names and
 * then the date pattern with the units.
 */
#include "DailyFlowsReport.h"

#include "DataContainer.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "Preferences.h"

#include <QCoreApplication>

#include <cmath>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("DailyFlowsReport", text);
}
} // namespace

ExportWords DailyFlowsReport::words() const
{
    return {QStringLiteral("_DailyFlows_"), tr("Export daily flows as"), tr("Export progress"),
            tr("Exporting daily flows"),    tr("Export daily flows"),    ExportWords::StoredName};
}

void DailyFlowsReport::fetch()
{
    m_days = data()->flowRateDailyDates;
    m_daily = data()->flowRateDaily();
    m_dailyPlus = data()->flowRateDailyPlus();
}

void DailyFlowsReport::writeHeader(ExportStream& out)
{
    const QString unit = Preferences::instance()->currentVolumeUnit;
    out << ExportText::programLine() << "\nDate,DOY,DailyFlow,DailyFlowPlus,\n"
        << ExportText::shortDatePattern() << ",DOY," << unit << ',' << unit << ",\n";
}

void DailyFlowsReport::writeRow(ExportStream& out, int row)
{
    const QDate day = m_days.at(row);
    out << ExportText::shortDate(day) << ',' << day.dayOfYear() << ',';
    // A day the record does not cover has no total: its fields stay empty, so
    // that no spreadsheet sums it as a number.
    for (const double volume : {m_daily.value(row, qQNaN()), m_dailyPlus.value(row, qQNaN())}) {
        // value() gives NaN past the end of a series too. Volumes of 12.5 and NaN end the line as
        // "12.5,,".
        if (!std::isnan(volume))
            out << volume;
        out << ',';
    }
    out << '\n';
}
