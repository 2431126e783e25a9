#pragma once

#include "DateTimeFormatReader.h"
#include "StampedRecordClock.h"
#include "TextRules.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

class RepeatedReadings;

// The one reading of the date and time of a generic date-time file's rows,
// shared by every sensor of the file: its sap-flow sensors
// (GenericDateTimeLayout) and its other sensors (Sensor) read the same
// stamps of the same rows alike. The header names a column that holds the
// date and the time, or a date column and a time column after it; the format
// line gives their format in the toolkit's language, which the program's one
// reader reads (DateTimeFormatReader): its zone section, abbreviations and
// offsets included, the rows placed on their clock, a reading the clock
// shows twice placed from the rows around it. The format line is prepared
// once, here, for every reader of the file:
// - a run of "m" beside a "/" is the month ("dd/mm/yyyy", "mm/dd/yy"): a
//   generic file writes its date with slashes, and a date has no minutes;
// - the numbers are read at the widths the logger wrote them
//   (ReadingFormat::readNumbersAsWritten): "3/4/21 10:15" under
//   "dd/mm/yyyy hh:mm:ss";
// - of a date column and a time column, the time's format line cell is the
//   time's format where it reads an hour; otherwise ("t", "time") the time
//   is hours, minutes and seconds, each of one digit or two.
// The record keeps the clock its rows were read on (StampedRecordClock).
class GenericStampReader
{
public:
    GenericStampReader();

    // The columns of the date and time: one holds both where `timeColumn`
    // is -1.
    void setColumns(int dateColumn, int timeColumn = -1);
    int dateColumn() const { return m_dateColumn; }
    int timeColumn() const { return m_timeColumn; }
    bool twoColumns() const { return m_timeColumn >= 0; }

    // Reads the format from the format line's cells (its cells at the date
    // and time columns); why the format cannot be read
    // (ReadingFormat::whyNotReadable), or empty where it can.
    QString setFormat(const TextRules::Fields& formatLine);
    // The format as the format line writes it (its two cells with a blank
    // between them), for messages.
    QString writtenFormat() const { return m_written; }
    // The format the rows are read in.
    QString format() const { return m_reader.format(); }

    // The rows that keep the readings the clock shows twice (see
    // DateTimeFormatReader::setRepeats).
    void setRepeats(RepeatedReadings* repeats) { m_reader.setRepeats(repeats); }

    // A row's stamp, its cells as written without the blanks around them:
    // the date-time cell, or the date cell and the time cell with a blank
    // between them. Valid until the next call.
    QStringView stamp(const TextRules::Fields& row);
    // The date and the time a row shows, as a logger's row is checked for
    // them: of one column, its first and second words (blanks between them).
    QStringView dateText(const TextRules::Fields& row) const;
    QStringView timeText(const TextRules::Fields& row) const;
    // Whether the row is one of the summary lines some loggers write (its
    // time reads "min", "max" or "ave"), passed over without a word.
    bool isSummary(const TextRules::Fields& row) const;

    // The row's stamp placed on its clock, with its milliseconds since 1970
    // UTC; invalid where the row's stamp does not read in the format.
    QDateTime read(const TextRules::Fields& row, qint64* msecsSinceEpoch);
    // The reader, as it read the last row (DateTimeFormatReader::unknownZone
    // and how the row was placed).
    const DateTimeFormatReader& reader() const { return m_reader; }
    // The row read last is stored: the record's clock takes it in.
    void keep() { m_recordClock.add(m_reader); }
    // The clock the rows stored were read on, for their time line.
    TimeLineClock clock() const { return m_recordClock.clock(); }

private:
    int m_dateColumn = 0;
    int m_timeColumn = -1;
    QString m_written;
    DateTimeFormatReader m_reader;
    StampedRecordClock m_recordClock;
    QString m_stamp; // a row's date and time cells, joined
};
