#pragma once

#include "CsvExport.h"
#include "ReportColumns.h"

#include <QDateTime>
#include <QList>
#include <QVector>

class DataFilter;

// The calculations report of one sensor: the wood and sensor properties in
// force, the data filters of each signal set, and per measurement of the
// current period the calculated series of the sensor kind with the flow rates
// and cumulated volumes, in the preferred units. Not read back.
class CalculationsReport : public CsvExport
{
public:
    using CsvExport::CsvExport;

    ExportWords words() const override;
    void fetch() override;
    void writeHeader(ExportStream& out) override;
    int rowCount() const override { return m_dateTimes.size(); }
    void writeRow(ExportStream& out, int row) override;
    bool progressOnEveryRow() const override { return true; }
    bool writesUtf8(const QString&) const override { return true; }

    // One line per filter of the list: its span, its kind and parameters,
    // thresholds and offsets in the unit the filter dialog shows.
    static void writeDataFilters(ExportStream& out, const DataContainer* data, const Settings* settings,
                                 const QList<DataFilter*>& filters);

private:
    void writeWoodLines(ExportStream& out) const;
    void writeSensorLines(ExportStream& out) const;
    void writeFilterSections(ExportStream& out) const;

    QVector<QDateTime> m_dateTimes;
    ReportColumns m_columns;
};
