#pragma once

#include "HeaderWidth.h"
#include "LocalDateTimeRun.h"
#include "RepeatedReadings.h"
#include "TextRules.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class DataContainer;
class DateTimeFormatReader;
class LoadMessages;
class ProgressScope;
class TextLineReader;

// What the frame of the text reader hands to the layout it chose: the store,
// the open file, the delimiter of the first pass, the load messages and the
// progress dialog, with the one rule for appending a time stamp.
class TextLayoutContext
{
public:
    TextLayoutContext(DataContainer* data, TextLineReader* reader, LoadMessages* messages,
                      ProgressScope* progress, int lineCount);

    DataContainer* data;
    TextLineReader* reader;
    LoadMessages* messages;
    QString delimiter = QStringLiteral(",");
    int lineCount = 0;
    // Line count / 100: the layouts that advance the progress do so on its multiples.
    int progressStep = 0;
    QString markerLine; // its cells joined (TextRules::joinedCells)
    // With its quotes, for a header whose quoted fields may hold the delimiter.
    QString markerLineAsWritten;
    QString cellText; // the text of a data row's cells whose doubled quotes were halved
    // Whether the file begins with the line of the program's own exports:
    // every row such a file holds is one the export took from a sensor.
    bool programExport = false;

    // The local date-time of a row into the time line, and its seconds from
    // the first row.
    void appendTimeStamp(const QDate& date, const QTime& time);
    // The local date-time of a row read after the rows stored so far, and
    // its milliseconds since 1970 UTC: in the hour that comes twice when
    // clocks are put back, a reading whose first pass would not come after
    // the last row stored is its second pass (ReadingPlacement::instantOf).
    QDateTime clockReading(const QDate& date, const QTime& time, qint64* msecsSinceEpoch);
    // Splits a data row of the layouts with a date and a time column into
    // `fields` and reads its date and time. A row whose cells are not its
    // title row's (`header`, which the layout sets at every title row it
    // reads), or whose date or time does not read, is
    // reported with its line number and gives false: the row is skipped. A
    // blank line gives false without a word (HeaderWidth::isBlankLine).
    // The title row names the date and time columns, so a row that fits
    // holds every column it names.
    bool readDateTimeRow(const QString& line, int lineNumber, const HeaderWidth& header, int dateColumn,
                         int timeColumn, TextRules::Fields* fields, QDate* date, QTime* time);
    void appendTimeStamp(const QDateTime& dateTime, qint64 msecsSinceEpoch);
    // Names a line that is left out because the title row above it, on
    // line `titleLine`, could not be read: no line is passed over without
    // a word.
    void leaveOutBelowTitleRow(int lineNumber, int titleLine);
    // A row placed by a reader of the file's stamps, as `reader` placed it
    // (DateTimeFormatReader::lastPlacedOnAClock), into the time line.
    void appendTimeStamp(const DateTimeFormatReader& reader, const QDateTime& dateTime,
                         qint64 msecsSinceEpoch);
    // The rows such a reader tells the readings its clock shows twice
    // (DateTimeFormatReader::setRepeats).
    RepeatedReadings* repeats() { return &m_repeats; }
    // The clock the layout read its rows on, which the time line keeps
    // (listDates hands it over): the system's local clock unless set.
    void setClock(const TimeLineClock& clock) { m_clock = clock; }
    // Once every row is read: the rows whose readings the clock shows twice
    // moved to the pass the rows before and after them decide, and the days
    // listed. Once: a layout that judges its rows on their final instants
    // places them first.
    void placeRepeatedReadings();
    // The days that hold rows of the time line, each once, in calendar order.
    void listDates();
    void setProgress(int value);
    // The rule of the layouts that advance the progress while they read.
    void advanceProgress(int lineNumber);
    // The value of cell `column` of line `lineNumber`, a single comma its
    // decimal point (ValueFields::pointOrSingleComma): NaN where the file
    // marks it missing or it holds no number, which the messages name.
    double valuePointOrSingleComma(const TextRules::Fields& fields, int column, int lineNumber);

private:
    // Whether the row at `index` holds the values of the row before it.
    bool sameValues(int index) const;

    ProgressScope* m_progress;
    LocalDateTimeRun::Day m_day; // of the last row, as rows mostly come day by day
    qint64 m_firstMSecs = 0;
    qint64 m_lastMSecs = 0;
    RepeatedReadings m_repeats;
    TimeLineClock m_clock;
    bool m_placed = false;
    // The last clock reading given, for the row that stores it.
    qint64 m_readingMSecs = TimeLineClock::NoInstant;
    qint64 m_reading = 0;
    bool m_readingShownTwice = false;
};
