#pragma once

#include "CsvExport.h"

#include <QDateTime>
#include <QVector>

// The signals of an HRM-velocity, Dynagage or TDP sensor in the layout of the
// maker's instruments ("#WZK", "#DYN", "#TDP"), which the data-file reader
// loads back as a sensor of the same kind and name. Velocities stay in cm/h,
// whatever unit the user prefers.
class InstrumentSignalsExport : public CsvExport
{
public:
    using CsvExport::CsvExport;

    ExportWords words() const override;
    void fetch() override;
    void writeHeader(ExportStream& out) override;
    int rowCount() const override { return m_dateTimes.size(); }
    void writeRow(ExportStream& out, int row) override;
    bool reloadable() const override { return true; }

    // Whether the single and batch signal exports write this layout for the
    // sensor: Dynagage and TDP sensors, and an HRM-velocity sensor named like
    // a meter ("Meter 12 (SN123)") with the meter's two positions. Every other
    // sensor goes to the generic layout.
    static bool suits(const Settings* settings, const DataContainer* data);

protected:
    // Lines 1 to 5 for a tag and data-start line.
    void writeTagLines(ExportStream& out, const char* tag, const char* dataStart) const;

    QVector<QDateTime> m_dateTimes;
    // The columns of each row, in file order.
    QVector<QVector<double>> m_columns;
};
