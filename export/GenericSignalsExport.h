#pragma once

#include "CsvExport.h"
#include "TimeLineClock.h"

#include <QDateTime>
#include <QVector>

// The signals of a sensor in the program's generic date-time layout: a
// program line, a row of sensor names, a row of the date-time format and the
// units, and one row per time stamp. The data-file reader loads it back for
// HFD sensors named "HFD..." and HRM-velocity sensors named "VQJ..." (in
// cm/h), each row at its own instant; raw temperatures are written with
// their milliseconds and are not loaded back. A name holding the delimiter, a quote or a header label is
// written quoted.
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
    // Why the file would not load back as this sensor (raw temperatures, a
    // name the reader takes for no sensor or another kind, velocities in a
    // unit the reader refuses); empty when it loads back.
    QString reloadRefusal() const override;

    // The number of positions written: the sensor's own unless set. A merge
    // writes every source with the positions of the source its header comes from.
    void setPositions(int positions) { m_positions = positions; }
    int positions() const;
    // Whether each row carries its zone: the rows of a record on a named
    // zone, a fixed offset or the local clock by its stamps are instants,
    // which a machine in another zone reads back alike only with it. A
    // record of a logger that writes no zone holds readings of the local
    // clock, written as they are. A merge writes every source as its
    // header's source asks, unless set.
    void setZoned(bool zoned) { m_zoned = zoned ? 1 : 0; }
    bool zoned() const;
    // The clock of a record whose rows carry their zone.
    static bool zonedClock(const TimeLineClock& clock) { return !clock.holdsLocalReadings(); }

private:
    bool rawTemperatures() const;
    // The name written in the sensor columns: "UnknownSensor" for none.
    QString sensorName() const;

    QVector<QDateTime> m_dateTimes;
    QVector<QVector<double>> m_columns;
    int m_positions = -1;
    int m_zoned = -1; // -1: as the record's clock asks
};
