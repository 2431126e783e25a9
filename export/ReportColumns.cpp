/*
 * Collects columns one at a time and writes them as a comma-separated table. add() appends to
 * three parallel lists, so one index stands for a column's title, unit and values.
 */
#include "ReportColumns.h"

#include "ExportStream.h"
#include "ExportText.h"

#include <QDateTime>

void ReportColumns::add(const QString& title, const QString& unit, const QVector<double>& values)
{
    m_titles << title;
    m_units << unit;
    m_values << values;
}

void ReportColumns::writeTitleRow(ExportStream& out) const
{
    out << "Date Time,DOY,";
    for (const QString& title : m_titles)
        out << title << ',';
    out << '\n';
}

void ReportColumns::writeUnitRow(ExportStream& out) const
{
    out << ExportText::shortDatePattern() << ' ' << ExportText::shortTimePattern() << ",DOY,";
    for (const QString& unit : m_units)
        out << unit << ',';
    out << '\n';
}

void ReportColumns::writeDataRow(ExportStream& out, const QDateTime& dateTime, int row)
{
    const QDate date = dateTime.date();
    // The empty test makes the first call format its date even if that equals the default
    // m_lastDate.
    if (date != m_lastDate || m_lastDateText.isEmpty()) {
        m_lastDate = date;
        m_lastDateText = ExportText::shortDate(date);
    }
    out << m_lastDateText << ' ' << ExportText::shortTime(dateTime.time()) << ',' << date.dayOfYear() << ',';
    // A column with fewer values than rows yields NaN instead of reading past its end.
    for (const QVector<double>& column : qAsConst(m_values))
        out << column.value(row, qQNaN()) << ',';
    out << '\n';
}
