#pragma once

#include "CsvExport.h"

#include <QDateTime>
#include <QVector>

// The signals of a sensor in the program's generic date-time layout: a
// program line, a row of sensor names, a row of the date-time format and the
// units, and one row per time stamp. The data-file reader loads it back for
// HFD and HRM-velocity sensors; raw temperatures are written with their
// milliseconds and are not loaded back.
class GenericSignalsExport : public CsvExport
{
public:
    using CsvExport::CsvExport;

    ExportWords words() const override;
    void fetch() override;
    void writeHeader(ExportStream& out) override;
    int rowCount() const override { return m_dateTimes.size(); }
    void writeRow(ExportStream& out, int row) override;
    bool reloadable() const override { return true; }
    QString reloadRefusal() const override;

private:
    bool rawTemperatures() const;

    QVector<QDateTime> m_dateTimes;
    QVector<QVector<double>> m_columns;
};
