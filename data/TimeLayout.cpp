/*
 * Turns the cells of a row into a time stamp by the time format of the import settings. The
 * constructor fixes the columns and the formats once, while later calls still look into the
 * settings by reference, so these must outlive the object and keep their time format. For a row,
 * timeStamp checks the columns, has the clock reader or decimalTime form the reading, then refuses
 * unknown zones and readings outside the logger range. holdsStampPiece works apart from this: it
 * only asks whether cells near the time columns read at all.
 */
#include "TimeLayout.h"

#include "FileNonQeltSettings.h"
#include "LoadMessages.h"
#include "LocalClock.h"
#include "LoggerDateRange.h"
#include "NonQeltTextReader.h"
#include "ReadingFormat.h"
#include "StoredDateTime.h"
#include "ValueFields.h"
#include "ZoneStampReader.h"

#include <algorithm>
#include <cmath>

namespace
{
const QString Skipped = QStringLiteral(", line will be skipped");
// Below this bound a double holds each whole number exactly, and the cast to qint64 in timeStamp
// cannot overflow.
const double MaxOffset = 9007199254740992.0; // 2^53 milliseconds
} // namespace

TimeLayout::TimeLayout(const FileNonQeltSettings& s)
    : m_settings(s), m_reader(readerFormat(s), readerKind(s.timeFormat))
{
    switch (s.timeFormat) {
    case NonQeltTimeFormat::DatesAndTimes:
        // The settings count columns from 1, the cells from 0. Date column 3 with time column 4
        // gives {2, 3}, and 3 for both gives {2}: the size alone later tells whether two cells
        // must be joined. A setting of 0 becomes -1, which timeStamp refuses.
        m_columns = {s.dateTimeDateColumn - 1};
        if (s.dateTimeTimeColumn != s.dateTimeDateColumn)
            m_columns.append(s.dateTimeTimeColumn - 1);
        break;
    case NonQeltTimeFormat::DatesOnly:
        m_columns = {s.dateOnlyDateColumn - 1};
        break;
    case NonQeltTimeFormat::TimesOnly:
        m_columns = {s.timeOnlyTimeColumn - 1};
        break;
    case NonQeltTimeFormat::DecimalTimes:
        m_columns = {s.decimalTimeColumn - 1};
        break;
    default:
        break;
    }
    // The stamp, and in two columns its date and its time alone.
    if (s.timeFormat != NonQeltTimeFormat::DecimalTimes)
        m_pieces.append(Piece(readerFormat(s), readerKind(s.timeFormat)));
    if (m_columns.size() > 1) {
        m_pieces.append(Piece(s.dateTimeDateFormat, DateTimeFormatReader::Kind::DateTime));
        m_pieces.append(Piece(s.dateTimeTimeFormat, DateTimeFormatReader::Kind::DateTime));
    }
}

bool TimeLayout::holdsStampPiece(const Cells& cells, int reach) const
{
    // Without this return, minmax_element would give the end iterator, which must not be
    // dereferenced.
    if (m_columns.isEmpty())
        return false;
    // The time may stand left of the date, so the bounds are searched for. With columns 2 and 3, a
    // reach of 1 and five cells, cells 1 to 4 are tried; cells between two distant columns are
    // tried too. An empty line makes `to` -1 and the loop does not run.
    const auto [first, last] = std::minmax_element(m_columns.begin(), m_columns.end());
    const int to = std::min(int(cells.size()) - 1, *last + reach);
    for (int i = std::max(0, *first - reach); i <= to; ++i) {
        if (m_settings.timeFormat == NonQeltTimeFormat::DecimalTimes) {
            if (NonQeltTextReader::cellValue(cells[i], m_settings.separatorPoint).status ==
                ValueFields::Status::Number)
                return true;
            continue;
        }
        for (const Piece& piece : m_pieces)
            if (piece.reads(cells[i]))
                return true;
    }
    return false;
}

// Whether a line was refused shows in the returned value alone: *msecs may already be written by
// then, and *message stays untouched for an unlisted zone or range refusal. The two fixed
// messages, which quote nothing, are set even when `listed` is false.
QDateTime TimeLayout::timeStamp(const Cells& cells, qint64* msecs, QString* message, bool listed)
{
    m_zoneRefused = false;
    for (int column : m_columns) {
        // Past this loop, each index taken from m_columns below is within the cells.
        if (column < 0 || column >= cells.size()) {
            *message = ": Not enough columns to extract " + missingWhat() + Skipped;
            return QDateTime();
        }
    }
    const FileNonQeltSettings& s = m_settings;
    QDateTime result;
    QStringView read; // the text of the date and the time, which a refusal quotes
    switch (s.timeFormat) {
    case NonQeltTimeFormat::DatesAndTimes: {
        // Blanks are the reader's: a run of them is one, and those around
        // a cell are none of its text (ReadingFormat).
        QStringView text;
        if (m_columns.size() == 1) {
            text = ReadingFormat::withoutBlanksAround(cells[m_columns[0]]);
        } else {
            // The joined text lives in a member because `read` still views it when the refusal
            // below quotes it; a string local to this block would be gone by then.
            m_text.clear();
            m_text.append(ReadingFormat::withoutBlanksAround(cells[m_columns[0]])).append(QLatin1Char(' '));
            m_text.append(ReadingFormat::withoutBlanksAround(cells[m_columns[1]]));
            text = m_text;
        }
        read = text;
        result = m_reader.clockReading(text, msecs);
        break;
    }
    case NonQeltTimeFormat::DatesOnly: {
        read = ReadingFormat::withoutBlanksAround(cells[m_columns[0]]);
        const QDate date = m_reader.date(read);
        // A date alone takes the time of day from the settings, or midnight where that is not
        // valid. A date that does not read leaves `result` null for the checks after the switch.
        if (date.isValid())
            result =
                m_reader.clockReading(date, s.dateOnlyTime.isValid() ? s.dateOnlyTime : QTime(0, 0), msecs);
        break;
    }
    case NonQeltTimeFormat::TimesOnly: {
        read = ReadingFormat::withoutBlanksAround(cells[m_columns[0]]);
        const QTime time = m_reader.time(read);
        if (time.isValid())
            result = m_reader.clockReading(s.timeOnlyDate, time, msecs);
        break;
    }
    case NonQeltTimeFormat::DecimalTimes: {
        read = cells[m_columns[0]];
        const ValueFields::Value number = NonQeltTextReader::cellValue(read, s.separatorPoint);
        // The fraction of a millisecond is cut towards zero: 1000.5 gives 1000 and -1.5 gives -1.
        // A NaN passes through trunc and compares false with anything, which is why the test below
        // negates a less-than: a plain >= would let it reach the cast.
        const double offset = std::trunc(offsetMilliseconds(number.value));
        // "nan", "inf" and offsets past whole milliseconds in a double
        // (about 285,000 years) give no time stamp.
        if (number.status != ValueFields::Status::Number || !(std::abs(offset) < MaxOffset)) {
            *message = QStringLiteral(": Could not convert the decimal time to a number") + Skipped;
            return QDateTime();
        }
        result = decimalTime(qint64(offset));
        *msecs = result.toMSecsSinceEpoch();
        break;
    }
    default:
        break;
    }
    // An unset date (times only) or start (decimal times) gives no time
    // stamp at all: such a line cannot be placed on the time line.
    if (!m_reader.unknownZone().isEmpty()) {
        // The zone is looked at before the range, so that such a line is reported for its zone and
        // not as an invalid date. The flag is set for unlisted lines too.
        m_zoneRefused = true;
        if (listed)
            *message = ZoneStampReader::unknownZoneMessage(m_reader.unknownZone()) + Skipped;
        return QDateTime();
    }
    if (!LoggerDateRange::holds(result)) {
        if (listed)
            *message = QStringLiteral(": Invalid date and/or time ") + LoadMessages::quoted(read) + Skipped;
        return QDateTime();
    }
    return result;
}

bool TimeLayout::Piece::reads(QStringView cell) const
{
    const QStringView text = ReadingFormat::withoutBlanksAround(cell);
    QDate date;
    QTime time;
    // Only success matters here, so the date and time read are dropped. A format that m_reading
    // has not compiled goes to ZoneStampReader, which gets readRest to read text by
    // ReadingFormat's rules.
    if (m_reading.isCompiled())
        return m_reading.readCompiled(text, &date, &time);
    TimeLineClock clock;
    const auto readRest = [](const QString& rest, const QString& restFormat) {
        return ReadingFormat::reading(rest, restFormat);
    };
    return ZoneStampReader::read(text.toString(), m_format, &clock, readRest) == ZoneStampReader::Stamp::Read;
}

// Static, since the constructor calls it while the members are still being initialised. Decimal
// times get an empty format: timeStamp never hands their cells to m_reader.
QString TimeLayout::readerFormat(const FileNonQeltSettings& s)
{
    switch (s.timeFormat) {
    case NonQeltTimeFormat::DatesAndTimes:
        return ReadingFormat::joined(s.dateTimeDateFormat, s.dateTimeTimeFormat);
    case NonQeltTimeFormat::DatesOnly:
        return s.dateOnlyDateFormat;
    case NonQeltTimeFormat::TimesOnly:
        return s.timeOnlyTimeFormat;
    default:
        return QString();
    }
}

DateTimeFormatReader::Kind TimeLayout::readerKind(int timeFormat)
{
    return timeFormat == NonQeltTimeFormat::DatesOnly   ? DateTimeFormatReader::Kind::Date
           : timeFormat == NonQeltTimeFormat::TimesOnly ? DateTimeFormatReader::Kind::Time
                                                        : DateTimeFormatReader::Kind::DateTime;
}

QString TimeLayout::missingWhat() const
{
    switch (m_settings.timeFormat) {
    case NonQeltTimeFormat::DatesAndTimes:
        return QStringLiteral("the date and the time");
    case NonQeltTimeFormat::DatesOnly:
        return QStringLiteral("the date");
    case NonQeltTimeFormat::TimesOnly:
        return QStringLiteral("the time");
    default:
        return QStringLiteral("the decimal time");
    }
}

// Scales by the unit of the settings: 1.5 hours give 5,400,000 and 0.5 days 43,200,000.
double TimeLayout::offsetMilliseconds(double x) const
{
    switch (m_settings.decimalTimeTimeUnit) {
    case TimeUnit::Days:
        return x * 1000 * 60 * 60 * 24;
    case TimeUnit::Hours:
        return x * 1000 * 60 * 60;
    case TimeUnit::Minutes:
        return x * 1000 * 60;
    case TimeUnit::Seconds:
        return x * 1000;
    case TimeUnit::Milliseconds:
        return x;
    default:
        return 0;
    }
}

QDateTime TimeLayout::decimalTime(qint64 offset)
{
    const QDateTime& start = m_settings.decimalTimeDateTime;
    if (!start.isValid())
        return QDateTime();
    // NoInstant marks a start not yet looked up, so the lookup runs for the first row and its
    // result serves the rest. A lookup that fails leaves the mark and is tried again for the next
    // row.
    if (m_decimalStart == TimeLineClock::NoInstant)
        m_decimalStart = StoredDateTime::instant(start);
    // The offset is added to the instant, as elapsed milliseconds, and a negative one lands before
    // the start. NoInstant must be ruled out first, or the sum would pass for a real instant.
    return m_decimalStart == TimeLineClock::NoInstant ? QDateTime()
                                                      : LocalClock::held(m_decimalStart + offset);
}
