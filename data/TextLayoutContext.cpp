/*
 * Turns the dates and times of rows into instants and appends them to the time series.
 * readDateTimeRow() checks and parses a row, clockReading() finds its instant, and
 * appendTimeStamp() stores it with its seconds since the first row and notes its reading in
 * m_repeats. After the last row, placeRepeatedReadings() settles the readings a clock shows twice
 * and lists the days. The calls share the current day, the last reading and the first and last
 * instants, so rows have to be passed one at a time in file order.
 */
#include "TextLayoutContext.h"
#include "LoggerDateRange.h"

#include "DataContainer.h"
#include "DateTimeFormatReader.h"
#include "Days.h"
#include "LoadMessages.h"
#include "LocalDateTimeRun.h"
#include "Progress.h"
#include "ReadingFormat.h"
#include "ValueFields.h"

TextLayoutContext::TextLayoutContext(DataContainer* data, TextLineReader* reader, LoadMessages* messages,
                                     ProgressScope* progress, int lineCount)
    : data(data), reader(reader), messages(messages), lineCount(lineCount), progressStep(lineCount / 100),
      m_progress(progress)
{
}

void TextLayoutContext::appendTimeStamp(const QDate& date, const QTime& time)
{
    qint64 msecs = 0;
    const QDateTime dateTime = clockReading(date, time, &msecs);
    appendTimeStamp(dateTime, msecs);
}

QDateTime TextLayoutContext::clockReading(const QDate& date, const QTime& time, qint64* msecsSinceEpoch)
{
    // Rows mostly come day by day: the day's offset is looked up once.
    if (date != m_day.date)
        m_day = LocalDateTimeRun::day(date);
    // The first row has no row before it to be placed against, so it passes NoInstant and a step
    // of 0. The recent step is asked for only on a day that isn't plain.
    const bool first = data->dateTimesAll.isEmpty();
    const QDateTime reading =
        LocalDateTimeRun::onDay(m_day, time, msecsSinceEpoch, first ? TimeLineClock::NoInstant : m_lastMSecs,
                                first || m_day.plain ? 0 : m_repeats.recentStep(), &m_readingShownTwice);
    // Kept so that appendTimeStamp() can recognise this row by its instant and reuse its reading.
    m_readingMSecs = *msecsSinceEpoch;
    m_reading = LocalDateTimeRun::reading(m_day, time);
    return reading;
}

// The date and time are fit for use only when this returns true. A blank line is passed over
// without a message of its own.
bool TextLayoutContext::readDateTimeRow(const QString& line, int lineNumber, const HeaderWidth& header,
                                        int dateColumn, int timeColumn, TextRules::Fields* fields,
                                        QDate* date, QTime* time)
{
    if (HeaderWidth::isBlankLine(line))
        return false;
    TextRules::splitCells(line, delimiter, fields, &cellText);
    // Checked before any cell is fetched: a row too short for the title row would be read past its
    // end below.
    if (!header.fits(*fields, lineNumber, messages))
        return false;
    Q_ASSERT(fields->size() > qMax(dateColumn, timeColumn));
    *date = TextRules::parseDate(ReadingFormat::withoutBlanksAround(fields->at(dateColumn)));
    if (!LoggerDateRange::holds(*date)) {
        messages->addLine(lineNumber,
                          QStringLiteral(": This line doesn't contain a valid date, line will be skipped"));
        return false;
    }
    *time = TextRules::parseTime(ReadingFormat::withoutBlanksAround(fields->at(timeColumn)));
    if (!time->isValid()) {
        messages->addLine(lineNumber,
                          QStringLiteral(": This line doesn't contain a valid time, line will be skipped"));
        return false;
    }
    return true;
}

void TextLayoutContext::leaveOutBelowTitleRow(int lineNumber, int titleLine)
{
    // The line is handed over in either case; the text is put together only when the messages will
    // list it, which spares the work in a file with many such lines.
    messages->addLine(lineNumber, messages->listsNextLine()
                                      ? QStringLiteral(": The title row on line %1 could not be read, line "
                                                       "will be skipped")
                                            .arg(titleLine)
                                      : QString());
}

void TextLayoutContext::appendTimeStamp(const QDateTime& dateTime, qint64 msecs)
{
    const QDate date = dateTime.date();
    if (data->dateTimesAll.isEmpty())
        m_firstMSecs = msecs;
    // The row whose reading was given last, or one read otherwise.
    const bool given = msecs == m_readingMSecs;
    // Must come before the append below, while the size of the list is still this row's index.
    m_repeats.add(data->dateTimesAll.size(),
                  given ? m_reading : TimeLineClock::reading(date, dateTime.time()), msecs,
                  given && m_readingShownTwice);
    // A reading serves one row only. Left in place, it would also be taken for a later row that
    // has the same instant but was read otherwise.
    m_readingMSecs = TimeLineClock::NoInstant;
    data->dateTimesAll.append(dateTime);
    m_lastMSecs = msecs;
    // Counted from the first stored row: 1000 ms first and 61000 ms now gives 60.0, and the first
    // row itself gives 0.
    data->secondsTimeLineAll.append(double(msecs - m_firstMSecs) / 1000.0);
}

// For rows whose reader has already worked out the reading, so nothing from clockReading() is used
// or cleared here.
void TextLayoutContext::appendTimeStamp(const DateTimeFormatReader& reader, const QDateTime& dateTime,
                                        qint64 msecs)
{
    if (data->dateTimesAll.isEmpty())
        m_firstMSecs = msecs;
    // A row stamped with an offset has no reading a clock shows twice.
    if (reader.lastPlacedOnAClock())
        m_repeats.add(data->dateTimesAll.size(), reader.lastReading(), msecs, reader.lastShownTwice());
    data->dateTimesAll.append(dateTime);
    m_lastMSecs = msecs;
    data->secondsTimeLineAll.append(double(msecs - m_firstMSecs) / 1000.0);
}

void TextLayoutContext::placeRepeatedReadings()
{
    // A second call does nothing, so rows already moved aren't moved again.
    if (m_placed)
        return;
    m_placed = true;
    // A row moved keeps its reading, and so its date.
    m_repeats.placeOn(&data->dateTimesAll, &data->secondsTimeLineAll, &m_firstMSecs,
                      [this](int index) { return sameValues(index); });
    listDates();
}

// A single series that differs is enough to make the rows different readings.
bool TextLayoutContext::sameValues(int index) const
{
    // Every series a layout fills a value of each row into.
    for (const DataContainer::Series* series :
         {&data->symmetricDegreesAll, &data->asymmetricDegreesAll, &data->rawVelocitiesAll,
          &data->dynagageChannelsAll, &data->tdpDeltaTAll, &data->additionalDataAll})
        if (!RepeatedReadings::sameRow(*series, index))
            return false;
    return true;
}

void TextLayoutContext::listDates()
{
    // The instrument layouts read the logger's own clock, the system's
    // local one; the generic layout the clock its stamps name.
    data->setClock(m_clock);
    // Uses the clock set just above, so the days begin where that clock has its midnight.
    data->datesAll = Days(data->clock()).listOf(data->dateTimesAll);
}

void TextLayoutContext::setProgress(int value)
{
    if (m_progress)
        (*m_progress)->setValue(value);
}

void TextLayoutContext::advanceProgress(int lineNumber)
{
    // Below 100 lines the step is 0 and every line is shown, the first test sparing a division by
    // zero. With 5000 lines the step is 50, about a hundred updates in all.
    if (lineCount < 100 || (progressStep > 0 && lineNumber % progressStep == 0))
        setProgress(lineNumber);
}

// For cells where a single comma is the decimal point whatever the file's separator, as in "1,5"
// for 1.5. The cell's text goes along so that a message can name it.
double TextLayoutContext::valuePointOrSingleComma(const TextRules::Fields& fields, int column, int lineNumber)
{
    return messages->valueNamingNoNumber(ValueFields::pointOrSingleComma(fields.at(column)), lineNumber,
                                         column, fields.at(column));
}
