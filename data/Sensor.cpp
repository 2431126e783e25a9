#include "Sensor.h"
#include "LoggerDateRange.h"

#include "DateTimeFormatReader.h"
#include "Days.h"
#include "FileLoadWarning.h"
#include "GenericStampReader.h"
#include "HeaderCells.h"
#include "HeaderWidth.h"
#include "LoadMessages.h"
#include "Progress.h"
#include "ReadingFormat.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "TitleNames.h"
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
    QString unescaped; // the text of the last split's cells whose doubled quotes were halved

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
    // inside one is the title's, the format's or the text's own. The cells
    // are views into `line` and this pass, valid until the next split.
    void split(const QString& line, TextRules::Fields* fields)
    {
        TextRules::splitCells(line, delimiter, fields, &unescaped);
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
// name from the title's text (DataFileHeader), here without blanks.
bool namesSensor(QStringView title, const QString& wanted)
{
    return withoutBlanks(title.toString()) == wanted;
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

ValueFields::Value Sensor::channelValue(QStringView text)
{
    // A channel the sensor left without a reading ("nan", "inf", empty) or
    // with text in it is missing, as in every other reader, and breaks its
    // curve; the state words keep the values every reader gives them.
    return ValueFields::extraPointOrSingleComma(text);
}

double Sensor::valueOf(QStringView text)
{
    return channelValue(text).value;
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
    FileLoadWarning::report(pass.messages, m_fileName, m_name, !m_dateTimes.isEmpty());
    return true;
}

// Where a combined layout's columns are, as its two header lines tell.
struct Sensor::CombinedColumns {
    int headerLine = 0;
    HeaderWidth cells; // what a row holds: the header's, widened by the label line
    int dateColumn = -1;
    int timeColumn = -1; // where the time has a column of its own
    QList<int> channels;
    GenericStampReader stamps; // the rows' dates and times, as the file's every sensor reads them
};

// Where a block's columns are, as its title row tells.
struct Sensor::BlockColumns {
    int dateColumn = -1;
    int timeColumn = -1;
    HeaderWidth cells;  // what a row holds: the title row's
    QList<int> columns; // channel columns of the block, ascending
    QList<int> feeds;   // per channel column: the channel it feeds
};

bool Sensor::readCombined(Pass* pass)
{
    CombinedColumns columns;
    if (!findCombinedHeader(pass, &columns) || !readCombinedLabels(pass, &columns))
        return false;
    columns.stamps.setRepeats(&pass->repeats);
    m_channelValues.resize(columns.channels.size());
    for (QVector<double>& values : m_channelValues)
        values.reserve(pass->lineCount);
    QString line;
    TextRules::Fields fields;
    while (pass->next(&line)) {
        if (HeaderWidth::isBlankLine(line))
            continue;
        pass->split(line, &fields);
        if (columns.cells.fits(fields, pass->lineNumber, &pass->messages))
            readCombinedRow(pass, &columns, fields);
    }
    m_clock = columns.stamps.clock();
    return true;
}

bool Sensor::findCombinedHeader(Pass* pass, CombinedColumns* columns)
{
    QString line;
    TextRules::Fields cells;
    while (pass->next(&line)) {
        if (!line.contains(QLatin1String("date")) || !line.contains(QLatin1String("time")) ||
            !TextRules::containsDelimiter(line, pass->delimiter))
            continue;
        columns->headerLine = pass->lineNumber;
        pass->split(line, &cells);
        columns->cells.setHeader(cells, columns->headerLine);
        const QStringList titles = texts(cells);
        const auto has = [&titles](int i, const char* word) {
            return titles[i].contains(QLatin1String(word));
        };
        for (int i = 0; i < titles.size() && columns->dateColumn < 0; ++i)
            if (has(i, "date") && has(i, "time"))
                columns->dateColumn = i;
        // The file's sap-flow sensors read a date column with the time
        // column after it (GenericDateTimeLayout): so do its other sensors.
        for (int i = 0; i + 1 < titles.size() && columns->dateColumn < 0; ++i)
            if (has(i, "date") && has(i + 1, "time")) {
                columns->dateColumn = i;
                columns->timeColumn = i + 1;
            }
        if (columns->dateColumn < 0)
            return fail(
                QStringLiteral("Header on line %1 does not contain a combined 'date' and 'time' column.")
                    .arg(columns->headerLine));
        columns->stamps.setColumns(columns->dateColumn, columns->timeColumn);
        // Only a title the header fills names a channel: every row that fits
        // the header holds its cell (an empty title at the header's end is
        // no column, even for a sensor without a name).
        const QString wanted = withoutBlanks(m_name);
        for (int i = 0; i < columns->cells.width(); ++i)
            if (i != columns->dateColumn && i != columns->timeColumn && namesSensor(titles[i], wanted))
                columns->channels.append(i);
        if (columns->channels.isEmpty())
            return fail(QStringLiteral("Didn't find sensor %1 in the header on line %2.")
                            .arg(wanted)
                            .arg(columns->headerLine));
        return true;
    }
    // The sensor was named by a header of this file: where none is found
    // the load says so, rather than leaving the sensor without a row.
    return fail(QStringLiteral("Did not find a header line with a combined 'date' and 'time' column and "
                               "sensor %1 in it.")
                    .arg(m_name));
}

bool Sensor::readCombinedLabels(Pass* pass, CombinedColumns* columns)
{
    // The line after the header holds the date-time format and the channel labels.
    const int line = columns->headerLine + 1;
    QString second;
    pass->next(&second);
    TextRules::Fields labels;
    pass->split(second, &labels);
    if (labels.size() <= columns->dateColumn)
        return fail(QStringLiteral("Cannot extract the date/time format string from the header on line %1.")
                        .arg(line));
    // A format no row can be read in is refused here, naming it, rather than
    // refusing every row.
    const QString refused = columns->stamps.setFormat(labels);
    if (!refused.isEmpty()) {
        const QString named = QStringLiteral("The date/time format \"%1\" on line %2")
                                  .arg(columns->stamps.writtenFormat())
                                  .arg(line);
        return fail(ReadingFormat::refusal(named, refused) + QLatin1Char('.'));
    }
    if (labels.size() <= columns->channels.last())
        return fail(
            QStringLiteral("Not enough columns to extract the channel names in the header on line %1.")
                .arg(line));
    for (int k = 0; k < columns->channels.size(); ++k)
        m_channelNames.append(channelLabel(labels[columns->channels[k]].toString(), k));
    // A label line may name a column its header leaves without a title.
    columns->cells.widen(labels);
    return true;
}

void Sensor::readCombinedRow(Pass* pass, CombinedColumns* columns, const TextRules::Fields& fields)
{
    GenericStampReader& stamps = columns->stamps;
    qint64 msecs = 0;
    const QDateTime dateTime = stamps.read(fields, &msecs);
    const DateTimeFormatReader& reader = stamps.reader();
    if (!reader.unknownZone().isEmpty()) {
        pass->messages.addLine(pass->lineNumber, ZoneStampReader::unknownZoneMessage(reader.unknownZone()) +
                                                     QStringLiteral(", skipped."));
        return;
    }
    if (!LoggerDateRange::holds(dateTime)) {
        // The file's sap-flow sensors pass over a logger's summary lines too.
        if (!dateTime.isValid() && stamps.isSummary(fields))
            return;
        pass->messages.addLine(pass->lineNumber, refusedDateTime(pass->messages, stamps.stamp(fields)));
        return;
    }
    stamps.keep();
    pass->add(m_dateTimes.size(), reader, msecs);
    appendTimeStamp(dateTime, msecs);
    for (int k = 0; k < columns->channels.size(); ++k) {
        const int column = columns->channels[k];
        m_channelValues[k].append(pass->messages.valueNamingNoNumber(
            channelValue(fields[column]), pass->lineNumber, column, fields[column]));
    }
}

bool Sensor::readSeparate(Pass* pass)
{
    QString line;
    bool headerFound = false;
    BlockColumns block;
    TextRules::Fields fields;
    // Spares the time-zone conversions of every reading of a day after its first.
    DateTimeFormatReader clock(QStringLiteral("d/M/yyyy h:m:s"));
    clock.setRepeats(&pass->repeats);
    while (pass->next(&line)) {
        if (HeaderWidth::isBlankLine(line))
            continue;
        const bool mayBeHeader = HeaderCells::mayBeHeader(line);
        if (!mayBeHeader && !headerFound)
            continue;
        pass->split(line, &fields);
        if (mayBeHeader && HeaderCells::isNameLine(fields)) {
            // A new block: the reader looks for its title row.
            headerFound = false;
            continue;
        }
        if (mayBeHeader && HeaderCells::isTitleRow(fields, HeaderCells::Titles::DateAndTime,
                                                   headerFound ? block.dateColumn : -1)) {
            if (!readBlockTitles(pass, fields, &block))
                return false;
            headerFound = true;
            continue;
        }
        if (headerFound && block.cells.fits(fields, pass->lineNumber, &pass->messages))
            readBlockRow(pass, block, fields, &clock);
    }
    return true;
}

bool Sensor::readBlockTitles(Pass* pass, const TextRules::Fields& cells, BlockColumns* block)
{
    *block = BlockColumns();
    block->cells.setHeader(cells, pass->lineNumber);
    // Empty titles after the last one are no columns: a row need not hold them.
    const QStringList titles = texts(cells).mid(0, block->cells.width());
    for (int i = 0; i < titles.size(); ++i) {
        if (titles[i].contains(QLatin1String("Date")))
            block->dateColumn = i;
        if (titles[i].contains(QLatin1String("Time")))
            block->timeColumn = i;
    }
    if (block->dateColumn < 0 || block->timeColumn < 0)
        return fail(QStringLiteral("Header on line %1 does not contain a separate 'Date' and 'Time' column.")
                        .arg(pass->lineNumber));
    // A channel is named by its title without the blanks around it, an
    // empty title by "Empty"; a name the block gives twice feeds its
    // channel from the first of its columns, and the title row says so.
    const TitleNames given = TitleNames::of(
        titles, [block](int i) { return i == block->dateColumn || i == block->timeColumn; },
        QStringLiteral("Empty"));
    for (int k = 0; k < given.size(); ++k) {
        const QString& channel = given.name(k);
        int index = m_channelNames.indexOf(channel);
        if (index < 0) {
            // A channel that appears in a later block has no values before it.
            index = m_channelNames.size();
            m_channelNames.append(channel);
            m_channelValues.append(QVector<double>(m_dateTimes.size(), qQNaN()));
            m_channelValues.last().reserve(pass->lineCount);
        }
        block->columns.append(given.column(k));
        block->feeds.append(index);
    }
    given.report(&pass->messages, pass->lineNumber);
    return true;
}

void Sensor::readBlockRow(Pass* pass, const BlockColumns& block, const TextRules::Fields& fields,
                          DateTimeFormatReader* clock)
{
    const QDate date = TextRules::parseDate(ReadingFormat::withoutBlanksAround(fields[block.dateColumn]));
    const QTime time = TextRules::parseTime(ReadingFormat::withoutBlanksAround(fields[block.timeColumn]));
    qint64 msecs = 0;
    const QDateTime dateTime = clock->clockReading(date, time, &msecs);
    if (!LoggerDateRange::holds(dateTime)) {
        pass->messages.addLine(pass->lineNumber,
                               refusedDateTime(pass->messages, fields[block.dateColumn].toString() +
                                                                   QLatin1Char(' ') +
                                                                   fields[block.timeColumn].toString()));
        return;
    }
    pass->add(m_dateTimes.size(), *clock, msecs);
    appendTimeStamp(dateTime, msecs);
    // A channel this block does not bring has no value in its rows; each
    // one it brings is fed by one column (readBlockTitles).
    for (QVector<double>& values : m_channelValues)
        values.append(qQNaN());
    for (int c = 0; c < block.columns.size(); ++c) {
        const int column = block.columns[c];
        m_channelValues[block.feeds[c]].last() = pass->messages.valueNamingNoNumber(
            channelValue(fields[column]), pass->lineNumber, column, fields[column]);
    }
}
