/*
 * Writes one row per day with a K-value field for each position. fetch() takes the dates and
 * position labels; the row count, the header and the rows all rely on them, so it has to run
 * first. The K-values themselves are read from the settings' current period while each row is
 * written.
 */
#include "KValuesReport.h"

#include "DataContainer.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "KValue.h"
#include "KValuePeriod.h"
#include "Period.h"
#include "Settings.h"

#include <QCoreApplication>

#include <cmath>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("KValuesReport", text);
}
} // namespace

ExportWords KValuesReport::words() const
{
    return {QStringLiteral("_K-values_"), tr("Export K-values as"), tr("Export progress"),
            tr("Exporting K-values"),     tr("Export K-values"),    ExportWords::NameOrPlaceholder};
}

void KValuesReport::fetch()
{
    m_days = data()->dates;
    m_labels = data()->positionsStringList();
}

void KValuesReport::writeHeader(ExportStream& out)
{
    out << ExportText::programLine() << "\nDate,DOY,";
    for (const QString& label : qAsConst(m_labels))
        out << "K-value(" << label << "),";
    out << '\n' << ExportText::shortDatePattern() << ",DOY,";
    // One unit for each label keeps this row as wide as the title row.
    for (int i = 0; i < m_labels.size(); ++i)
        out << "DegC,";
    out << '\n';
}

void KValuesReport::writeRow(ExportStream& out, int row)
{
    const QDate day = m_days.at(row);
    out << ExportText::shortDate(day) << ',' << day.dayOfYear() << ',';
    Period* period = settings()->periods.current();
    KValuePeriod* window = nullptr;
    // With EntirePeriod the values come from the period itself and repeat on each row; with any
    // other basis they come from the window found for this row's day.
    const bool movingWindow = period && period->kValuesBasedOn != KValuesBasis::EntirePeriod;
    if (movingWindow)
        window = period->kValuePeriod(day);
    if (period && (!movingWindow || window)) {
        for (int i = 0; i < m_labels.size(); ++i) {
            // A position without a K-value object, or a day whose rows gave
            // no fit, gets an empty field.
            if (const KValue* kValue = movingWindow ? window->kValue(i) : period->kValue(i))
                if (!std::isnan(kValue->kValueInUse()))
                    out << kValue->kValueInUse();
            out << ',';
        }
    }
    out << '\n';
}
