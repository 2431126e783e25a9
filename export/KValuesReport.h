#pragma once

#include "CsvExport.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The K-values report of an HFD sensor: per day of the current period, the
// K-value in use at each position (°C), from the entire period or from the
// moving window that ends on that day. Not read back.
class KValuesReport : public CsvExport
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
    QStringList m_labels;
};
