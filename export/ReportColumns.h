#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class ExportStream;
class QDateTime;

// The time-stamped table of a report: a title and a unit per column and one
// value per time stamp. The title, unit and data rows all end with a comma,
// and the date and time follow the system's short formats.
class ReportColumns
{
public:
    void add(const QString& title, const QString& unit, const QVector<double>& values);
    int count() const { return m_titles.size(); }

    void writeTitleRow(ExportStream& out) const;
    void writeUnitRow(ExportStream& out) const;
    void writeDataRow(ExportStream& out, const QDateTime& dateTime, int row);

private:
    QStringList m_titles;
    QStringList m_units;
    QVector<QVector<double>> m_values;
    // The short date of the last row: rows of one day share it.
    QDate m_lastDate;
    QString m_lastDateText;
};
