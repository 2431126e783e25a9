#include "Sensor.h"
#include "LoggerDateRange.h"

#include "DateTimeFormatReader.h"
#include "Days.h"
#include "LoadMessages.h"
#include "Progress.h"
#include "ReadingFormat.h"
#include "StampedRecordClock.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"
#include "ZoneStampReader.h"

#include <QRegularExpression>

// State of one reading pass: the open text, the delimiter, the line number
// and the messages of skipped lines.
struct Sensor::Pass {
    TextLineReader* reader;
    ProgressScope* progress;
    QString delimiter;
    int lineCount = 0;
    int lineNumber = 0;
    LoadMessages messages;
    RepeatedReadings repeats;

    // The row about to be stored, as `clock` read it.
    void add(int index, const DateTimeFormatReader& clock, qint64 msecsSinceEpoch)
    {
        if (clock.lastPlacedOnAClock())
            repeats.add(index, clock.lastReading(), msecsSinceEpoch, clock.lastShownTwice());
    }

    // The next line as written.
    bool next(QString* line)
    {
        if (reader->atEnd())
            return false;
        *line = reader->readLine();
        lineNumber = reader->lineNumber();
        // A progress dialog handles events at every new value: a hundred
        // steps show the progress as well as one per line.
        if (lineNumber % qMax(1, lineCount / 100) == 0)
            (*progress)->setValue(lineNumber);
        return true;
    }

    // The cells of a line, without the quotes that enclose them: a quote
    // inside one is the title's, the format's or the text's own.
    void split(const QString& line, TextRules::Fields* fields) const
    {
        TextRules::splitInto(line, delimiter, fields);
        TextRules::removeEnclosingQuotes(fields);
    }
};

namespace
{
// The text with none of its blanks (ReadingFormat::isBlank), for comparing
// names and words that a file may write with blanks or without.
QString withoutBlanks(QString text)
{
    text.truncate(int(std::remove_if(text.begin(), text.end(), ReadingFormat::isBlank) - text.begin()));
    return text;
}

// The message of a row whose date and time cannot be read, quoting them
// where the line is listed (a file of the wrong format refuses every row).
QString refusedDateTime(const LoadMessages& messages, QStringView text)
{
    return messages.listsNextLine()
               ? QStringLiteral(" skipped: %1 does not contain a valid date and/or time.")
                     .arg(LoadMessages::quoted(text))
               : QString();
}

// Whether a title names the sensor: the file's header gives a sensor its
// name without blanks or quotes (DataFileHeader).
bool namesSensor(QStringView title, const QString& wanted)
{
    return withoutBlanks(TextRules::removeQuotes(title.toString())) == wanted;
}

QStringList texts(const TextRules::Fields& cells)
{
    QStringList list;
    list.reserve(cells.size());
    for (const QStringView cell : cells)
        list.append(cell.toString());
    return list;
}

QString channelLabel(const QString& label, int index)
{
    static const QRegularExpression separators(QStringLiteral("[ \t()]"));
    const QStringList pieces = label.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() == 2)
        return pieces[0] + " (" + pieces[1] + ")";
    if (pieces.size() == 1)
        return pieces[0];
    return QStringLiteral("Channel ") + QString::number(index);
}
} // namespace

Sensor::Sensor(const QString& name, const QString& path, FileType type)
    : m_name(name), m_fileName(path), m_fileType(type)
{
}

Sensor::~Sensor() = default;

QDateTime Sensor::beginDateTime() const
{
    return m_dateTimes.isEmpty() ? QDateTime() : m_dateTimes.first();
}

QDateTime Sensor::endDateTime() const
{
    return m_dateTimes.isEmpty() ? QDateTime() : m_dateTimes.last();
}

QVector<double> Sensor::channelData(const QString& channelName) const
{
    const int index = m_channelNames.indexOf(channelName);
    return index >= 0 && index < m_channelValues.size() ? m_channelValues[index] : QVector<double>();
}

QString Sensor::stream()
{
    return "<Sensor" + attribute("Name", m_name) + ">\n</Sensor>\n";
}

bool Sensor::parseElement(QString, QXmlStreamAttributes)
{
    return true;
}

double Sensor::valueOf(QStringView text, bool* noNumber)
{
    // A channel the sensor left without a reading ("nan", "inf", empty) or
    // with text in it is missing, as in every other reader, and breaks its
    // curve; the state words keep their values.
    const ValueFields::Value value = ValueFields::withDecimalComma(text);
    if (value.status != ValueFields::Status::Failed)
        return value.value;
    const QStringView word = ReadingFormat::withoutBlanksAround(text);
    if (word == QLatin1String("present"))
        return 1.0;
    if (word == QLatin1String("notpresent"))
        return 0.0;
    if (noNumber)
        *noNumber = true;
    return value.value;
}

double Sensor::valueOf(QString text)
{
    return valueOf(QStringView(text));
}

bool Sensor::fail(const QString& text)
{
    m_errorString = text;
    return false;
}

void Sensor::appendTimeStamp(const QDateTime& dateTime, qint64 msecsSinceEpoch)
{
    if (m_dateTimes.isEmpty())
        m_firstMSecsSinceEpoch = msecsSinceEpoch;
    m_dateTimes.append(dateTime);
    m_secondsTimeLine.append((msecsSinceEpoch - m_firstMSecsSinceEpoch) / 1000.0);
}

bool Sensor::load()
{
    if (m_fileType != CombinedDateTime && m_fileType != SeparateDateTime)
        return fail(QStringLiteral("Unknown Qelt file type"));
    TextLineReader reader(m_fileName);
    if (!reader.open())
        return fail(reader.errorString());
    const TextRules::FirstPass first = TextRules::firstPass(&reader);
    const int lineCount = first.lineCount;
    Pass pass;
    pass.delimiter = first.delimiter;
    pass.lineCount = lineCount;
    if (lineCount == 0)
        return fail(QStringLiteral("Empty data file"));

    ProgressScope progress(QStringLiteral("Loading data\nFile: %1\nSensor: %2").arg(m_fileName, m_name), 0,
                           lineCount, QStringLiteral("Loading data"));
    pass.reader = &reader;
    reader.setMessages(&pass.messages);
    pass.progress = &progress;
    m_dateTimes.clear();
    m_clock = TimeLineClock();
    m_secondsTimeLine.clear();
    m_channelNames.clear();
    m_channelValues.clear();
    // A line holds at most one reading: room for all spares the regrowing.
    m_dateTimes.reserve(lineCount);
    m_secondsTimeLine.reserve(lineCount);

    const bool read = m_fileType == CombinedDateTime ? readCombined(&pass) : readSeparate(&pass);
    if (!read)
        return false;
    pass.repeats.placeOn(&m_dateTimes, &m_secondsTimeLine, &m_firstMSecsSinceEpoch,
                         [this](int index) { return RepeatedReadings::sameRow(m_channelValues, index); });

    m_dates = Days(m_clock).listOf(m_dateTimes);
    progress->setValue(lineCount);
    progress.finish();
    pass.messages.show(m_fileName, LoadMessages::linesSummary(!m_dateTimes.isEmpty()));
    return true;
}

bool Sensor::readCombined(Pass* pass)
{
    QString line;
    TextRules::Fields cells;
    int headerLine = 0;
    int dateColumn = -1;
    QList<int> channelColumns;
    while (pass->next(&line)) {
        if (!line.contains(QLatin1String("date")) || !line.contains(QLatin1String("time")) ||
            !TextRules::containsDelimiter(line, pass->delimiter))
            continue;
        headerLine = pass->lineNumber;
        pass->split(line, &cells);
        const QStringList titles = texts(cells);
        for (int i = 0; i < titles.size() && dateColumn < 0; ++i)
            if (titles[i].contains(QLatin1String("date")) && titles[i].contains(QLatin1String("time")))
                dateColumn = i;
        if (dateColumn < 0)
            return fail(
                QStringLiteral("Header on line %1 does not contain a combined 'date' and 'time' column.")
                    .arg(headerLine));
        const QString wanted = withoutBlanks(m_name);
        for (int i = 0; i < titles.size(); ++i)
            if (i != dateColumn && namesSensor(titles[i], wanted))
                channelColumns.append(i);
        if (channelColumns.isEmpty())
            return fail(QStringLiteral("Didn't find sensor %1 in the header on line %2.")
                            .arg(wanted)
                            .arg(headerLine));
        break;
    }
    // The sensor was named by a header of this file: where none is found
    // the load says so, rather than leaving the sensor without a row.
    if (headerLine == 0)
        return fail(QStringLiteral("Did not find a header line with a combined 'date' and 'time' column and "
                                   "sensor %1 in it.")
                        .arg(m_name));

    // The line after the header holds the date-time format and the channel labels.
    QString second;
    pass->next(&second);
    TextRules::Fields labels;
    pass->split(second, &labels);
    if (labels.size() <= dateColumn)
        return fail(QStringLiteral("Cannot extract the date/time format string from the header on line %1.")
                        .arg(headerLine + 1));
    // A format no row can be read in is refused here, naming it, rather than
    // refusing every row.
    const QString written = ReadingFormat::withoutBlanksAround(labels[dateColumn]).toString();
    const QString refused = ReadingFormat::whyNotReadable(written);
    if (!refused.isEmpty()) {
        const QString named =
            QStringLiteral("The date/time format \"%1\" on line %2").arg(written).arg(headerLine + 1);
        return fail(ReadingFormat::refusal(named, refused) + QLatin1Char('.'));
    }
    QString format = written;
    format.replace(QLatin1String("/mm/"), QLatin1String("/MM/"));
    DateTimeFormatReader dateTimeReader(format);
    dateTimeReader.setRepeats(&pass->repeats);
    if (labels.size() <= channelColumns.last())
        return fail(
            QStringLiteral("Not enough columns to extract the channel names in the header on line %1.")
                .arg(headerLine + 1));
    for (int k = 0; k < channelColumns.size(); ++k)
        m_channelNames.append(channelLabel(labels[channelColumns[k]].toString(), k));
    m_channelValues.resize(channelColumns.size());
    for (QVector<double>& values : m_channelValues)
        values.reserve(pass->lineCount);

    // Data lines end with a delimiter, so they count one column fewer than
    // their fields. A date column after the channels needs only its own
    // field: a last column without the closing delimiter is still read.
    const int lastChannel = channelColumns.last();
    TextRules::Fields fields;
    StampedRecordClock recordClock;
    while (pass->next(&line)) {
        pass->split(line, &fields);
        const bool channelsFit = fields.size() - 1 > lastChannel;
        if (!channelsFit || fields.size() <= dateColumn) {
            pass->messages.addLine(pass->lineNumber,
                                   QStringLiteral(": skipped, %1 column(s) on this line, expected %2.")
                                       .arg(fields.size() - 1)
                                       .arg(channelsFit ? dateColumn : lastChannel + 1));
            continue;
        }
        qint64 msecs = 0;
        const QDateTime dateTime =
            dateTimeReader.clockReading(ReadingFormat::withoutBlanksAround(fields[dateColumn]), &msecs);
        if (!dateTimeReader.unknownZone().isEmpty()) {
            pass->messages.addLine(pass->lineNumber,
                                   ZoneStampReader::unknownZoneMessage(dateTimeReader.unknownZone()) +
                                       QStringLiteral(", skipped."));
            continue;
        }
        if (!LoggerDateRange::holds(dateTime)) {
            pass->messages.addLine(pass->lineNumber, refusedDateTime(pass->messages, fields[dateColumn]));
            continue;
        }
        recordClock.add(dateTimeReader);
        pass->add(m_dateTimes.size(), dateTimeReader, msecs);
        appendTimeStamp(dateTime, msecs);
        for (int k = 0; k < channelColumns.size(); ++k) {
            bool noNumber = false;
            m_channelValues[k].append(valueOf(fields[channelColumns[k]], &noNumber));
            if (noNumber)
                pass->messages.addNoNumber(pass->lineNumber, channelColumns[k] + 1,
                                           fields[channelColumns[k]]);
        }
    }
    m_clock = recordClock.clock();
    return true;
}

bool Sensor::readSeparate(Pass* pass)
{
    QString line;
    bool headerFound = false;
    int dateColumn = -1;
    int timeColumn = -1;
    QList<int> columns; // channel columns of the current block, ascending
    QList<int> feeds;   // per channel column: the channel it feeds
    int lastNeeded = 0; // highest column a data line must hold
    TextRules::Fields fields;
    QVector<bool> fed;
    // Spares the time-zone conversions of every reading of a day after its first.
    DateTimeFormatReader clock(QStringLiteral("d/M/yyyy h:m:s"));
    clock.setRepeats(&pass->repeats);
    while (pass->next(&line)) {
        if (line.contains(QLatin1String("Serial Number")))
            headerFound = false;
        if (!headerFound) {
            if (!line.contains(QLatin1String("Date")) || !line.contains(QLatin1String("Time")) ||
                !TextRules::containsDelimiter(line, pass->delimiter))
                continue;
            pass->split(line, &fields);
            QStringList titles = texts(fields);
            dateColumn = timeColumn = -1;
            for (int i = 0; i < titles.size(); ++i) {
                if (titles[i].contains(QLatin1String("Date")))
                    dateColumn = i;
                if (titles[i].contains(QLatin1String("Time")))
                    timeColumn = i;
            }
            if (dateColumn < 0 || timeColumn < 0)
                return fail(
                    QStringLiteral("Header on line %1 does not contain a separate 'Date' and 'Time' column.")
                        .arg(pass->lineNumber));
            columns.clear();
            feeds.clear();
            lastNeeded = qMax(dateColumn, timeColumn);
            for (int i = 0; i < titles.size(); ++i) {
                if (titles[i].isEmpty())
                    titles[i] = QStringLiteral("Empty");
                if (i == dateColumn || i == timeColumn || titles.mid(0, i).contains(titles[i]))
                    continue;
                const QString channel = titles[i].trimmed();
                int index = m_channelNames.indexOf(channel);
                if (index < 0) {
                    // A channel that appears in a later block reads 0 before it.
                    index = m_channelNames.size();
                    m_channelNames.append(channel);
                    m_channelValues.append(QVector<double>(m_dateTimes.size(), 0.0));
                    m_channelValues.last().reserve(pass->lineCount);
                }
                columns.append(i);
                feeds.append(index);
                // The date or the time column may come after every channel column.
                lastNeeded = qMax(lastNeeded, i);
            }
            headerFound = true;
            continue;
        }

        pass->split(line, &fields);
        const int expected = qMax(columns.size() + 2, lastNeeded + 1);
        if (fields.size() < expected) {
            pass->messages.addLine(
                pass->lineNumber,
                QStringLiteral(": %1 column(s) on this line, expected %2.").arg(fields.size()).arg(expected));
            continue;
        }
        const QDate date = TextRules::parseDate(ReadingFormat::withoutBlanksAround(fields[dateColumn]));
        const QTime time = TextRules::parseTime(ReadingFormat::withoutBlanksAround(fields[timeColumn]));
        qint64 msecs = 0;
        const QDateTime dateTime = clock.clockReading(date, time, &msecs);
        if (!LoggerDateRange::holds(dateTime)) {
            pass->messages.addLine(pass->lineNumber,
                                   refusedDateTime(pass->messages, fields[dateColumn].toString() +
                                                                       QLatin1Char(' ') +
                                                                       fields[timeColumn].toString()));
            continue;
        }
        pass->add(m_dateTimes.size(), clock, msecs);
        appendTimeStamp(dateTime, msecs);
        fed.fill(false, m_channelNames.size());
        bool doubled = false;
        for (QVector<double>& values : m_channelValues)
            values.append(0.0);
        for (int c = 0; c < columns.size(); ++c) {
            if (fed[feeds[c]]) {
                doubled = true;
                continue;
            }
            fed[feeds[c]] = true;
            bool noNumber = false;
            m_channelValues[feeds[c]].last() = valueOf(fields[columns[c]], &noNumber);
            if (noNumber)
                pass->messages.addNoNumber(pass->lineNumber, columns[c] + 1, fields[columns[c]]);
        }
        if (doubled)
            pass->messages.addLine(
                pass->lineNumber,
                QStringLiteral(": Problem adding additional data, I needed to remove some data to "
                               "get the column sizes in sync."));
    }
    return true;
}
