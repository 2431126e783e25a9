#pragma once

#include "CsvExport.h"

#include <QDateTime>
#include <QVector>

// The heat-pulse velocities that an HRM raw-temperature sensor's chain
// computes, written in the meter's layout (cm/h, outer position first) so
// that the file loads back as an HRM-velocity sensor with the same
// properties.
class UncorrectedVelocitiesExport : public CsvExport
{
public:
    using CsvExport::CsvExport;

    ExportWords words() const override;
    void fetch() override;
    void writeHeader(ExportStream& out) override;
    int rowCount() const override { return m_dateTimes.size(); }
    void writeRow(ExportStream& out, int row) override;
    bool reloadable() const override { return true; }
    // The copied settings are a raw-temperature sensor's; the file holds velocities.
    void adaptReloaded(Settings* target) const override;

private:
    QVector<QDateTime> m_dateTimes;
    QVector<QVector<double>> m_columns;
};
