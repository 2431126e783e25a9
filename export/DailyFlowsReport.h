#pragma once

#include "CsvExport.h"

#include <QDate>
#include <QList>
#include <QVector>

// The daily flows report of a sensor: per day of the daily totals, the sap
// flow volume without and with the flow beyond the last thermistor, in the
// preferred volume unit. Not read back.
class DailyFlowsReport : public CsvExport
{
public:
    using CsvExport::CsvExport;

    ExportWords words() const override;
    void fetch() override;
    void writeHeader(ExportStream& out) override;
    int rowCount() const override { return m_days.size(); }
    void writeRow(ExportStream& out, int row) override;
    bool progressOnEveryRow() const override { return true; }
    bool writesUtf8(const QString&) const override { return true; }

private:
    QList<QDate> m_days;
    QVector<double> m_daily;
    QVector<double> m_dailyPlus;
};
