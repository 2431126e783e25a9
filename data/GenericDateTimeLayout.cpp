#include "GenericDateTimeLayout.h"
#include "LoggerDateRange.h"

#include "DataContainer.h"
#include "LoadMessages.h"
#include "LocalDateTimeRun.h"
#include "ReadingFormat.h"
#include "RepeatedReadings.h"
#include "SelectSensorDialog.h"
#include "Settings.h"
#include "TextLayoutContext.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"
#include "ZoneStampReader.h"

#include <algorithm>
#include <cmath>

QString GenericDateTimeLayout::columnTitle(QString title, bool quoted)
{
    if (quoted)
        return TextRules::headerName(title, true);
    title.remove(QLatin1Char('\t'));
    return title.simplified();
}

int GenericDateTimeLayout::titleKind(const QString& title)
{
    if (title.contains(QLatin1String("HFD")))
        return SensorKind::Hfd;
    return title.contains(QLatin1String("VQJ")) ? int(SensorKind::HrmVelocities) : -1;
}

bool GenericDateTimeLayout::velocityUnits(const QString& units)
{
    static const char* const velocityUnits[] = {"cm/hr", "cm/h", "cm h^-1", "cm.h^-1"};
    return std::any_of(std::begin(velocityUnits), std::end(velocityUnits),
                       [&units](const char* unit) { return units.contains(QLatin1String(unit)); });
}

GenericDateTimeLayout::GenericDateTimeLayout(TextLayoutContext* context) : m_context(context) {}

bool GenericDateTimeLayout::fail(const QString& text)
{
    m_context->data->errorString = text;
    return false;
}

bool GenericDateTimeLayout::read()
{
    if (!readHeader() || !readFormatLine() || !setPositions())
        return false;
    m_stamps.setRepeats(m_context->repeats());
    TextLineReader* reader = m_context->reader;
    while (!reader->atEnd()) {
        const QString line = reader->readLine();
        m_context->advanceProgress(reader->lineNumber());
        if (!HeaderWidth::isBlankLine(line))
            readDataLine(line, reader->lineNumber());
    }
    // The time line keeps the clock its rows were read on, as the file's
    // other sensors' do (Sensor).
    m_context->setClock(m_stamps.clock());
    // The program's own export writes the rows of a sensor as that sensor
    // holds them, which a layout that keeps overlapping downloads may hold
    // out of order: they come back as written.
    if (!m_context->programExport) {
        m_context->placeRepeatedReadings();
        dropRowsOutOfOrder();
    }
    return true;
}

void GenericDateTimeLayout::dropRowsOutOfOrder()
{
    const QVector<int> dropped = RepeatedReadings::outOfOrder(m_context->data->secondsTimeLineAll);
    if (dropped.isEmpty())
        return;
    DataContainer* data = m_context->data;
    QVector<QVector<double>*> series{&data->secondsTimeLineAll};
    for (DataContainer::Series* rows :
         {&data->symmetricDegreesAll, &data->asymmetricDegreesAll, &data->rawVelocitiesAll})
        for (QVector<double>& row : *rows)
            if (row.size() == data->dateTimesAll.size())
                series.append(&row);
    int next = 0, kept = 0;
    for (int i = 0; i < data->dateTimesAll.size(); ++i) {
        if (next < dropped.size() && dropped.at(next) == i) {
            ++next;
            m_context->messages->insertLine(
                m_lineNumbers.at(i),
                QStringLiteral(": Problem with date/time chronology (lines not in chronological order)"));
            continue;
        }
        data->dateTimesAll[kept] = data->dateTimesAll.at(i);
        for (QVector<double>* values : qAsConst(series))
            (*values)[kept] = values->at(i);
        ++kept;
    }
    data->dateTimesAll.resize(kept);
    for (QVector<double>* values : qAsConst(series))
        values->resize(kept);
    m_context->listDates();
}

bool GenericDateTimeLayout::readHeader()
{
    // Sensor names with the delimiter in them are written quoted.
    QVector<bool> quoted;
    const QStringList fields =
        TextRules::splitHeader(m_context->markerLineAsWritten, m_context->delimiter, nullptr, &quoted);
    m_header.setHeader(fields, m_context->reader->lineNumber());
    // A header of a single field has an empty second field.
    const QString first = fields.value(0);
    const QString second = fields.value(1);
    const auto has = [](const QString& text, const char* word) { return text.contains(QLatin1String(word)); };
    if (has(first, "date") && has(second, "time"))
        m_twoColumns = true;
    else if (has(first, "date") && has(first, "time"))
        m_twoColumns = false;
    else
        return fail(DataContainer::tr("Date and time not in first two columns of header line"));
    m_stamps.setColumns(0, m_twoColumns ? 1 : -1);

    QStringList names;
    QVector<QVector<int>> columnsOfName;
    for (int column = m_twoColumns ? 2 : 1; column < fields.size(); ++column) {
        // The same names as the file's header gave the project (DataFileHeader::dateTime).
        const QString plain = columnTitle(fields.at(column));
        if (plain == QLatin1String("DOY") || titleKind(plain) < 0)
            continue;
        const QString title = columnTitle(fields.at(column), quoted.at(column));
        int index = names.indexOf(title);
        if (index < 0) {
            index = names.size();
            names.append(title);
            columnsOfName.append(QVector<int>());
        }
        columnsOfName[index].append(column);
    }
    if (names.isEmpty())
        return fail(DataContainer::tr("No sensors found in the header"));
    if (!chooseSensor(names))
        return false;
    m_columns = columnsOfName.at(names.indexOf(m_context->data->settings->sensorName));
    m_lastColumn = *std::max_element(m_columns.cbegin(), m_columns.cend());
    m_kind = m_context->data->settings->sensorKind;
    return true;
}

bool GenericDateTimeLayout::chooseSensor(const QStringList& names)
{
    Settings* settings = m_context->data->settings;
    if (names.size() == 1) {
        settings->sensorName = names.first();
    } else if (settings->sensorName.isEmpty()) {
        settings->sensorName = SelectSensorDialog::choose(names);
    }
    if (!names.contains(settings->sensorName))
        return fail(
            DataContainer::tr("Could not find sensor (%1) in the data file").arg(settings->sensorName));
    return true;
}

bool GenericDateTimeLayout::readFormatLine()
{
    TextLineReader* reader = m_context->reader;
    const QString line = reader->atEnd() ? QString() : reader->readLine();
    m_formatLine = reader->lineNumber();
    if (!line.contains(QLatin1String("/yy")))
        return fail(DataContainer::tr("Could not find the header line containing the date and time format"));
    const QStringList fields = TextRules::cells(line, m_context->delimiter);
    // Data rows are as wide as the wider of the two header lines.
    m_header.widen(fields);
    TextRules::Fields cells;
    for (const QString& field : fields)
        cells.append(field);
    const QString dateFormat = m_stamps.dateText(cells).toString();
    const int d = dateFormat.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive);
    const int m = dateFormat.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive);
    if (d < 0 || m < 0 || !dateFormat.contains(QLatin1Char('y'), Qt::CaseInsensitive))
        return fail(DataContainer::tr("Could not determine the date format from the header line"));
    m_dayFirst = d < m;
    // Every sensor of the file reads its rows' dates and times in this
    // format (GenericStampReader): a format no row can be read in is
    // refused here, naming it, rather than refusing every row.
    const QString refused = m_stamps.setFormat(cells);
    if (!refused.isEmpty())
        return fail(ReadingFormat::refusal(QStringLiteral("The date/time format \"%1\" on line %2")
                                               .arg(m_stamps.writtenFormat())
                                               .arg(m_formatLine),
                                           refused) +
                    QLatin1Char('.'));
    if (fields.size() <= m_lastColumn)
        return fail(
            DataContainer::tr("Problem with header column count: first header line indicates at least %1 "
                              "\ncolumns, but second header line only contains %2 columns")
                .arg(m_lastColumn + 1)
                .arg(fields.size()));
    for (int column : qAsConst(m_columns)) {
        const QStringList parts = fields.at(column).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return fail(DataContainer::tr("Expected to find letters and units in the \nsensor columns of the "
                                          "second header line"));
        const QString units = parts.mid(1).join(QLatin1Char(' '));
        if (units.isEmpty())
            return fail(
                DataContainer::tr("Expected to find units in the sensor columns of the second header line"));
        if (m_kind == SensorKind::HrmVelocities) {
            if (!velocityUnits(units))
                return fail(
                    DataContainer::tr("HRM sensor data should be in cm h^-1 (raw heat pulse velocities)"));
        } else if (m_kind == SensorKind::Hfd && !units.contains(QLatin1Char('C'))) {
            return fail(
                QString::fromUtf8("HFD sensor data should be in \u00b0C (raw temperature differences)"));
        }
    }
    return true;
}

bool GenericDateTimeLayout::setPositions()
{
    DataContainer* data = m_context->data;
    if (m_kind == SensorKind::Hfd) {
        if (m_columns.size() % 2 == 1) {
            m_columns.append(MissingColumn);
            m_context->messages->add(
                QStringLiteral("Last sensor column is missing. Its values will be missing."));
        }
        // One position is enough, as in the HFD layout: the program's own
        // export writes a one-position sensor this way and must read it back.
        data->numPositions = m_columns.size() / 2;
        for (DataContainer::Series* series : {&data->symmetricDegreesAll, &data->asymmetricDegreesAll,
                                              &data->symmetricVoltAll, &data->asymmetricVoltAll})
            *series = DataContainer::Series(data->numPositions);
    } else if (m_kind == SensorKind::HrmVelocities) {
        // The program's export writes every position the sensor has, one or more.
        if (m_columns.size() % 2 == 1 && !m_context->programExport)
            m_context->messages->add(
                QStringLiteral("Inner sensor position is missing. It will be assumed that it was disabled."));
        data->numPositions = m_columns.size();
        if (m_columns.isEmpty())
            return fail(DataContainer::tr("A minimum of one sensor positions is required"));
        data->rawVelocitiesAll = DataContainer::Series(data->numPositions);
    }
    return true;
}

void GenericDateTimeLayout::readDataLine(const QString& line, int lineNumber)
{
    LoadMessages* messages = m_context->messages;
    TextRules::splitCells(line, m_context->delimiter, &m_fields, &m_context->cellText);
    const TextRules::Fields& fields = m_fields;
    // The header names the date, the time and every sensor column: a row
    // that fits it holds them all.
    if (!m_header.fits(fields, lineNumber, messages))
        return;
    qint64 msecs = 0;
    const QDateTime dateTime = m_stamps.read(fields, &msecs);
    if (!LoggerDateRange::holds(dateTime)) {
        refuse(fields, dateTime, lineNumber);
        return;
    }
    DataContainer* data = m_context->data;

    // Only the two kinds of this layout have columns to read; any other
    // kind keeps just the time line.
    QVector<double> values;
    if (m_kind == SensorKind::Hfd || m_kind == SensorKind::HrmVelocities) {
        values.reserve(m_columns.size());
        for (int column : qAsConst(m_columns))
            values.append(value(fields, column, lineNumber));
    }
    if (m_kind == SensorKind::Hfd) {
        // In the program's own export zeros are what the sensor held.
        if (!m_context->programExport && measuredNothing(values)) {
            messages->addLine(lineNumber, QStringLiteral(": No sensor data"));
            return;
        }
        for (int p = 0; p < data->numPositions; ++p) {
            data->symmetricDegreesAll[p].append(values.at(2 * p));
            data->asymmetricDegreesAll[p].append(values.at(2 * p + 1));
        }
    } else if (m_kind == SensorKind::HrmVelocities) {
        // The last column is the deepest position.
        const int n = values.size();
        for (int q = 0; q < n; ++q)
            data->rawVelocitiesAll[q].append(values.at(n - 1 - q));
    }
    m_context->appendTimeStamp(m_stamps.reader(), dateTime, msecs);
    m_stamps.keep();
    m_lineNumbers.append(lineNumber);
}

bool GenericDateTimeLayout::measuredNothing(const QVector<double>& values) const
{
    // A logger writes a row of zeros when it measured nothing. A row whose
    // fields are all marked missing is a row of missing values, read as
    // such without a message; the column the file lacks counts for neither.
    bool zero = false;
    for (int i = 0; i < values.size(); ++i) {
        if (std::isnan(values.at(i)))
            continue;
        if (values.at(i) != 0.0)
            return false;
        zero = true;
    }
    return zero;
}

void GenericDateTimeLayout::refuse(const TextRules::Fields& fields, const QDateTime& dateTime, int lineNumber)
{
    LoadMessages* messages = m_context->messages;
    const QString& zone = m_stamps.reader().unknownZone();
    if (!zone.isEmpty()) {
        messages->addLine(lineNumber,
                          ZoneStampReader::unknownZoneMessage(zone) + QStringLiteral(", skipped."));
        return;
    }
    // A date out of the years a logger writes.
    if (dateTime.isValid()) {
        messages->addLine(lineNumber, QStringLiteral(": Invalid date"));
        return;
    }
    const QString why = whyNotRead(fields);
    if (!why.isEmpty())
        messages->addLine(lineNumber, why);
}

QString GenericDateTimeLayout::whyNotRead(const TextRules::Fields& fields)
{
    // What is wrong with the date and the time, as the layout's checks of a
    // logger's rows name it.
    const QString date = m_stamps.dateText(fields).toString();
    if (date.count(QLatin1Char('/')) != 2)
        return QStringLiteral(": unknown date format (should contain two \"/\" characters)");
    const QStringList parts = date.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return QStringLiteral(": unknown date (should contain day, month and year values)");
    bool ok = false;
    const int day = parts.at(m_dayFirst ? 0 : 1).toInt(&ok, 10);
    if (!ok)
        return QStringLiteral(": Problem converting day in date");
    const int month = parts.at(m_dayFirst ? 1 : 0).toInt(&ok, 10);
    if (!ok)
        return QStringLiteral(": Problem converting month in date");
    int year = parts.at(2).toInt(&ok, 10);
    if (!ok)
        return QStringLiteral(": Problem converting year in date");
    // Three digits are no year a logger writes.
    if (parts.at(2).size() <= 2 && year >= 0)
        year = ReadingFormat::yearOfShortYear(year);
    if (!LoggerDateRange::holds(QDate(year, month, day)))
        return QStringLiteral(": Invalid date");
    // Summary lines of some loggers.
    if (m_stamps.isSummary(fields))
        return QString();
    const QString time = m_stamps.timeText(fields).toString();
    if (!m_twoColumns && time.isEmpty())
        return QStringLiteral(": unknown time format (header says date and time in one column, data is not)");
    const int colons = time.count(QLatin1Char(':'));
    if (colons < 1 || colons > 2)
        return QStringLiteral(": unknown time format (should contain one or two \":\" characters)");
    const QStringList hms = time.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (hms.size() < 2 || hms.size() > 3)
        return QStringLiteral(": unknown time (should contain hour, minute and second values)");
    static const char* const problems[] = {": Problem converting hours in time",
                                           ": Problem converting minutes in time",
                                           ": Problem converting seconds in time"};
    int values[3] = {0, 0, 0};
    for (int i = 0; i < hms.size(); ++i) {
        values[i] = hms.at(i).toInt(&ok, 10);
        if (!ok)
            return QLatin1String(problems[i]);
    }
    if (!QTime::isValid(values[0], values[1], values[2]))
        return QStringLiteral(": Invalid time");
    // A date and a time that the checks find sound, in another format.
    return QStringLiteral(": %1 does not contain a valid date and/or time in the format of line %2")
        .arg(LoadMessages::quoted(m_stamps.stamp(fields)))
        .arg(m_formatLine);
}

double GenericDateTimeLayout::value(const TextRules::Fields& fields, int column, int lineNumber)
{
    // A column the file lacks holds no value.
    if (column == MissingColumn)
        return qQNaN();
    return m_context->messages->valueNamingNoNumber(ValueFields::pointOrSingleComma(fields.at(column)),
                                                    lineNumber, column, fields.at(column));
}
