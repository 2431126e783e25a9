#include "NonQeltTextReader.h"
#include "LoggerDateRange.h"

#include "DataFilePath.h"
#include "DateTimeFormatReader.h"
#include "File.h"
#include "LoadMessages.h"
#include "LocalDateTimeRun.h"
#include "Progress.h"
#include "Prompts.h"
#include "ReadingFormat.h"
#include "StampedRecordClock.h"
#include "StoredDateTime.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"
#include "ZoneStampReader.h"

#include <algorithm>
#include <cmath>

namespace
{
const QString Skipped = QStringLiteral(", line will be skipped");
const double MaxOffset = 9007199254740992.0; // 2^53 milliseconds
using Cells = TextRules::Fields;

// The delimiter characters the settings choose, split at once: the same
// cells as splitting at a character class of them.
class CellSplitter
{
public:
    explicit CellSplitter(const FileNonQeltSettings& s)
    {
        if (s.delimiterTab)
            m_delimiters += QLatin1Char('\t');
        if (s.delimiterSemicolon)
            m_delimiters += QLatin1Char(';');
        if (s.delimiterComma)
            m_delimiters += QLatin1Char(',');
        if (s.delimiterSpace)
            m_delimiters += QLatin1Char(' ');
        if (s.delimiterOther)
            m_delimiters += s.delimiterOtherString;
        for (const QChar c : qAsConst(m_delimiters)) {
            if (c.isSurrogate()) // a character class takes the pair as one character
                m_usePattern = true;
            else if (c.unicode() < 128)
                m_ascii[c.unicode()] = true;
        }
    }

    bool isDelimiter(QChar c) const
    {
        return c.unicode() < 128 ? m_ascii[c.unicode()] : m_delimiters.contains(c);
    }

    // The cells of *line as views of it (or of this splitter's text of
    // cells whose doubled quotes were halved), without the quotes that
    // enclose them (TextRules::splitCells).
    void split(QString* line, Cells* cells) const
    {
        if (!m_usePattern) {
            TextRules::splitCells(
                *line, [this](QStringView text, int at) { return isDelimiter(text[at]) ? 1 : 0; }, cells,
                &m_unescaped);
            return;
        }
        // A delimiter outside the Basic Multilingual Plane is a pair of
        // surrogates, one character.
        const auto delimiterAt = [this](QStringView text, int at) {
            const QChar c = text[at];
            if (!c.isHighSurrogate() || at + 1 >= text.size())
                return isDelimiter(c) && !c.isSurrogate() ? 1 : 0;
            return m_delimiters.contains(text.mid(at, 2)) ? 2 : 0;
        };
        TextRules::splitCells(*line, delimiterAt, cells, &m_unescaped);
    }

    QStringList split(const QString& line) const
    {
        QString text = line;
        Cells cells;
        split(&text, &cells);
        QStringList list;
        list.reserve(cells.size());
        for (QStringView cell : qAsConst(cells))
            list.append(cell.toString());
        return list;
    }

private:
    QString m_delimiters;
    bool m_ascii[128] = {};
    bool m_usePattern = false;
    mutable QString m_unescaped;
};

void reportUnopened(const QString& path, const QString& error)
{
    Prompts::instance()->critical(QStringLiteral("Problem loading data file"),
                                  DataFilePath::unopenedText(path, error));
}

// The columns (0-based) a time layout reads, and how it forms a time stamp.
class TimeLayout
{
public:
    explicit TimeLayout(const FileNonQeltSettings& s)
        : m_settings(s), m_reader(readerFormat(s), readerKind(s.timeFormat))
    {
        switch (s.timeFormat) {
        case NonQeltTimeFormat::DatesAndTimes:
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
    }

    bool isTimeColumn(int column) const { return m_columns.contains(column); }
    // The clock readings of the rows (see DateTimeFormatReader).
    DateTimeFormatReader& clock() { return m_reader; }
    int count() const { return m_columns.size(); }
    // Whether the last line refused by timeStamp was refused for its zone
    // text alone (clock().unknownZone()).
    bool zoneRefused() const { return m_zoneRefused; }

    // The time stamp of a line and its milliseconds since 1970 UTC, or an
    // empty result with the skip message's ending in *message. A message
    // that quotes the line is worded only where it is `listed`: a file read
    // with the wrong formats refuses every row, and only the first few are.
    QDateTime timeStamp(const Cells& cells, qint64* msecs, QString* message, bool listed)
    {
        m_zoneRefused = false;
        for (int column : m_columns) {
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
                m_text.clear();
                m_text.append(ReadingFormat::withoutBlanksAround(cells[m_columns[0]]))
                    .append(QLatin1Char(' '));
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
            if (date.isValid())
                result = m_reader.clockReading(date, s.dateOnlyTime.isValid() ? s.dateOnlyTime : QTime(0, 0),
                                               msecs);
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
            QString text = read.toString();
            if (!s.separatorPoint)
                text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double offset = std::trunc(offsetMilliseconds(text.toDouble(&ok)));
            // "nan", "inf" and offsets past whole milliseconds in a double
            // (about 285,000 years) give no time stamp.
            if (!ok || !(std::abs(offset) < MaxOffset)) {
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
            m_zoneRefused = true;
            if (listed)
                *message = ZoneStampReader::unknownZoneMessage(m_reader.unknownZone()) + Skipped;
            return QDateTime();
        }
        if (!LoggerDateRange::holds(result)) {
            if (listed)
                *message =
                    QStringLiteral(": Invalid date and/or time ") + LoadMessages::quoted(read) + Skipped;
            return QDateTime();
        }
        return result;
    }

private:
    static QString readerFormat(const FileNonQeltSettings& s)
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

    static DateTimeFormatReader::Kind readerKind(int timeFormat)
    {
        return timeFormat == NonQeltTimeFormat::DatesOnly   ? DateTimeFormatReader::Kind::Date
               : timeFormat == NonQeltTimeFormat::TimesOnly ? DateTimeFormatReader::Kind::Time
                                                            : DateTimeFormatReader::Kind::DateTime;
    }

    QString missingWhat() const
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

    double offsetMilliseconds(double x) const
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

    // The start's instant on the local clock, on its pass, found once (the
    // toolkit's own local time knows less of the zone's changes outside 1970
    // to 2037), and each row held on that clock as the other readers hold theirs.
    QDateTime decimalTime(qint64 offset)
    {
        const QDateTime& start = m_settings.decimalTimeDateTime;
        if (!start.isValid())
            return QDateTime();
        if (m_decimalStart == TimeLineClock::NoInstant)
            m_decimalStart = StoredDateTime::instant(start);
        return m_decimalStart == TimeLineClock::NoInstant ? QDateTime()
                                                          : LocalClock::held(m_decimalStart + offset);
    }

    const FileNonQeltSettings& m_settings;
    qint64 m_decimalStart = TimeLineClock::NoInstant;
    QList<int> m_columns;
    DateTimeFormatReader m_reader;
    QString m_text; // the time stamp's text when it is not a cell as it stands
    bool m_zoneRefused = false;
};

// The value of a cell: NaN where it is missing or holds no number.
ValueFields::Value cellValue(QStringView view, bool separatorPoint)
{
    QStringView text = ReadingFormat::withoutBlanksAround(view);
    QString cell;
    // With a decimal comma, points group the digits.
    if (!separatorPoint && (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')))) {
        cell = text.toString();
        cell.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        text = QStringView(cell);
    }
    // An empty, "nan" or infinite cell is missing (NaN) and breaks its curve,
    // as does text: a 0 there would be drawn as a reading.
    return ValueFields::number(text);
}

// Titles of the value columns from the titles row: trimmed, an empty one
// named after its file column, repeats numbered.
QStringList titlesFrom(const QStringList& row, const TimeLayout& layout)
{
    QStringList titles;
    for (int i = 0; i < row.size(); ++i) {
        if (layout.isTimeColumn(i))
            continue;
        QString title = row[i].trimmed();
        if (title.isEmpty())
            title = QStringLiteral("Column") + QString::number(i + 1);
        if (titles.contains(title)) {
            int number = 2;
            while (titles.contains(title + QString::number(number)))
                ++number;
            title += QString::number(number);
        }
        titles.append(title);
    }
    return titles;
}

// What the warning says of a file that reads no row: `known`, the reason
// every line gave where they all gave one; otherwise the time settings of
// the import most likely do not fit the file.
QString noRowCause(const FileNonQeltSettings& s, const FileNonQeltSettings::RefusedFormat& refused,
                   const QString& known)
{
    if (!refused.name.isEmpty())
        return refused.text();
    if (!known.isEmpty())
        return known;
    return s.timeFormat == NonQeltTimeFormat::DecimalTimes
               ? QStringLiteral("the decimal time column may not fit the file")
               : QStringLiteral("the date and time formats may not fit the file");
}
} // namespace

QStringList NonQeltTextReader::cells(const QString& line, const FileNonQeltSettings& s)
{
    return CellSplitter(s).split(line);
}

bool NonQeltTextReader::load(File* file)
{
    file->dateTimes.clear();
    file->secondsTimeLine.clear();
    file->clock = TimeLineClock();
    file->columnTitles.clear();
    file->columns.clear();
    if (!DataFilePath::hasSuffix(file->fileName, DataFilePath::Suffix::Txt))
        return true;
    TextLineReader reader(file->fileName);
    if (!reader.open()) {
        reportUnopened(file->fileName, reader.errorString());
        return false;
    }
    int lineCount = 0;
    for (; !reader.atEnd(); ++lineCount)
        reader.readRawLine();
    reader.rewind();

    const FileNonQeltSettings& s = file->nonQeltSettings;
    ProgressScope progress("Loading data\nFile: " + file->fileName, 0, lineCount,
                           QStringLiteral("Loading data"));
    const int step = lineCount < 100 ? 1 : lineCount / 100;
    TimeLayout layout(s);
    RepeatedReadings repeats;
    layout.clock().setRepeats(&repeats);
    StampedRecordClock recordClock;
    const CellSplitter splitter(s);
    QString line;
    Cells cells;
    qint64 firstMSecs = 0;
    QStringList titlesRow;
    bool titlesKept = false;
    bool fixed = false;
    int valueColumns = 0;
    LoadMessages messages;
    reader.setMessages(&messages);
    // Settings not typed in the dialog (an older project's) may hold a
    // format no row can be read in: each row is refused, naming it.
    const FileNonQeltSettings::RefusedFormat refused = s.refusedFormat();
    // Where every line was refused for its zone, the summary says why as they do.
    QString zoneRefusal;
    bool otherRefusal = false;
    do {
        line = reader.readLine();
        splitter.split(&line, &cells);
        const int n = reader.lineNumber();
        if (n % step == 0)
            progress->setValue(n);
        if (s.columnTitlesFromFile && n == s.columnTitlesOnRow) {
            titlesRow.clear();
            for (QStringView cell : qAsConst(cells))
                titlesRow.append(cell.toString());
            titlesKept = true;
            continue;
        }
        if (n <= s.numHeaderRows)
            continue;
        if (!refused.name.isEmpty()) {
            messages.addLine(n, messages.listsNextLine() ? QStringLiteral(": ") + refused.text() + Skipped
                                                         : QString());
            continue;
        }
        QString message;
        qint64 msecs = 0;
        const QDateTime stamp = layout.timeStamp(cells, &msecs, &message, messages.listsNextLine());
        if (!stamp.isValid()) {
            messages.addLine(n, message);
            if (!layout.zoneRefused())
                otherRefusal = true;
            else if (zoneRefusal.isEmpty())
                zoneRefusal = ZoneStampReader::unknownZoneMessage(layout.clock().unknownZone()).mid(2);
            continue;
        }
        if (!fixed) {
            fixed = true;
            valueColumns = qMax(0, (titlesKept ? titlesRow.size() : cells.size()) - layout.count());
            if (titlesKept)
                file->columnTitles = titlesFrom(titlesRow, layout).mid(0, valueColumns);
            file->columns.resize(valueColumns);
            const int rows = lineCount - n + 1;
            file->dateTimes.reserve(rows);
            file->secondsTimeLine.reserve(rows);
            for (QVector<double>& column : file->columns)
                column.reserve(rows);
        }
        const int m = cells.size() - layout.count();
        if (m != valueColumns) {
            messages.addLine(n, (m < valueColumns ? QStringLiteral(": Not enough columns")
                                                  : QStringLiteral(": Too many columns")) +
                                    Skipped);
            otherRefusal = true;
            continue;
        }
        // Decimal times and rows stamped with an offset of their own have no clock to place them on.
        const DateTimeFormatReader& clock = layout.clock();
        if (file->dateTimes.isEmpty())
            firstMSecs = msecs;
        if (s.timeFormat != NonQeltTimeFormat::DecimalTimes)
            recordClock.add(clock);
        if (s.timeFormat != NonQeltTimeFormat::DecimalTimes && clock.lastPlacedOnAClock())
            repeats.add(file->dateTimes.size(), clock.lastReading(), msecs, clock.lastShownTwice());
        file->dateTimes.append(stamp);
        file->secondsTimeLine.append((msecs - firstMSecs) / 1000.0);
        int row = 0;
        for (int i = 0; i < cells.size(); ++i)
            if (!layout.isTimeColumn(i) && row < valueColumns)
                file->columns[row++].append(
                    messages.valueOf(cellValue(cells[i], s.separatorPoint), n, i, cells[i]));
    } while (!reader.atEnd());
    file->clock = recordClock.clock();
    repeats.placeOn(&file->dateTimes, &file->secondsTimeLine, &firstMSecs,
                    [file](int index) { return RepeatedReadings::sameRow(file->columns, index); });
    // Every column keeps a title, whatever the titles row held.
    for (int i = file->columnTitles.size(); i < file->columns.size(); ++i)
        file->columnTitles.append(QStringLiteral("Column") + QString::number(i + 1));
    progress->setValue(lineCount);
    progress.finish();

    const bool rowRead = !file->dateTimes.isEmpty();
    if (!messages.isEmpty() || !rowRead) {
        const QString cause = noRowCause(s, refused,
                                         messages.isEmpty() ? QStringLiteral("the file holds no line of data")
                                         : otherRefusal     ? QString()
                                                            : zoneRefusal);
        Prompts::instance()->warning(QStringLiteral("Load data file"),
                                     "Problem loading data file\n" + file->fileName + '\n' +
                                         LoadMessages::linesSummary(rowRead, cause),
                                     messages.details());
    }
    return rowRead;
}

QVector<QStringList> NonQeltTextReader::preview(File* file)
{
    if (file->previewLines.isEmpty()) {
        // Read as a load reads it; a line too long to keep is damaged and
        // left as an empty row, so the rows below keep their numbers.
        TextLineReader reader(file->fileName);
        if (!reader.open()) {
            reportUnopened(file->fileName, reader.errorString());
            return {};
        }
        constexpr int Rows = 100;
        while (!reader.atEnd() && file->previewLines.size() < Rows) {
            const QString line = reader.readLine();
            while (file->previewLines.size() < reader.lineNumber() - 1)
                file->previewLines.append(QString());
            if (file->previewLines.size() < Rows)
                file->previewLines.append(line);
        }
        while (file->previewLines.size() < std::min(reader.linesTaken(), Rows))
            file->previewLines.append(QString());
    }
    const FileNonQeltSettings& s = file->nonQeltSettings;
    QVector<QStringList> table;
    for (int i = 0; i < file->previewLines.size(); ++i) {
        const int n = i + 1;
        const QStringList cells = NonQeltTextReader::cells(file->previewLines[i], s);
        if (s.columnTitlesFromFile && n == s.columnTitlesOnRow)
            table.prepend(cells);
        else if (n > s.numHeaderRows)
            table.append(cells);
    }
    if (!s.columnTitlesFromFile && !table.isEmpty()) {
        // As many titles as the longest row has fields: a short first line
        // (a title or a note) must not hide the columns of the data below.
        int columns = 0;
        for (const QStringList& row : qAsConst(table))
            columns = std::max(columns, int(row.size()));
        QStringList titles;
        titles.reserve(columns);
        for (int k = 1; k <= columns; ++k)
            titles.append(QStringLiteral("Column") + QString::number(k));
        table.prepend(titles);
    }
    return table;
}
