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

#include <algorithm>
#include <cmath>

namespace
{

// Words separated by blanks (ReadingFormat::isBlank).
QStringList words(QStringView text)
{
    QStringList found;
    for (int at = 0; at < text.size();) {
        const int from = at;
        while (at < text.size() && !ReadingFormat::isBlank(text.at(at)))
            ++at;
        if (at > from)
            found.append(text.mid(from, at - from).toString());
        while (at < text.size() && ReadingFormat::isBlank(text.at(at)))
            ++at;
    }
    return found;
}

// A date or time cell's text: the blanks around it are none of it.
QStringView cellText(QStringView cell)
{
    return ReadingFormat::withoutBlanksAround(cell);
}

} // namespace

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
    TextLineReader* reader = m_context->reader;
    while (!reader->atEnd()) {
        const QString line = reader->readLine();
        m_context->advanceProgress(reader->lineNumber());
        if (!RowCells::isBlankLine(line))
            readDataLine(line, reader->lineNumber());
    }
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
    m_context->rowCells.setHeader(fields, m_context->reader->lineNumber());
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
    if (!line.contains(QLatin1String("/yy")))
        return fail(DataContainer::tr("Could not find the header line containing the date and time format"));
    const QStringList fields = TextRules::cells(line, m_context->delimiter);
    // Data rows are as wide as the wider of the two header lines.
    m_context->rowCells.widen(fields);
    const QString dateFormat =
        m_twoColumns ? cellText(fields.value(0)).toString() : words(fields.value(0)).value(0);
    const int d = dateFormat.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive);
    const int m = dateFormat.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive);
    if (d < 0 || m < 0 || !dateFormat.contains(QLatin1Char('y'), Qt::CaseInsensitive))
        return fail(DataContainer::tr("Could not determine the date format from the header line"));
    m_dayFirst = d < m;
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
                QStringLiteral("Last sensor column is missing. Will be replaced by zero values!"));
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
    if (!m_context->rowCells.fits(fields, lineNumber, messages))
        return;
    QDate date;
    QTime time;
    if (!readDate(fields, lineNumber, &date) || !readTime(fields, lineNumber, &time))
        return;
    // As in the other text layouts: a reading in the hour the clocks skip is
    // kept, not stored as an invalid time stamp, and the hour that comes
    // twice when they are put back is read twice, in order.
    qint64 msecs = 0;
    const QDateTime dateTime = m_context->clockReading(date, time, &msecs);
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
    m_context->appendTimeStamp(dateTime, msecs);
    m_lineNumbers.append(lineNumber);
}

bool GenericDateTimeLayout::measuredNothing(const QVector<double>& values) const
{
    // A logger writes a row of zeros when it measured nothing. A row whose
    // fields are all marked missing is a row of missing values, read as
    // such without a message; the column the file lacks counts for neither.
    bool zero = false;
    for (int i = 0; i < values.size(); ++i) {
        if (m_columns.at(i) == MissingColumn || std::isnan(values.at(i)))
            continue;
        if (values.at(i) != 0.0)
            return false;
        zero = true;
    }
    return zero;
}

bool GenericDateTimeLayout::readDate(const TextRules::Fields& fields, int lineNumber, QDate* date)
{
    LoadMessages* messages = m_context->messages;
    const QString text = m_twoColumns ? cellText(fields.at(0)).toString() : words(fields.at(0)).value(0);
    if (text.count(QLatin1Char('/')) != 2) {
        messages->addLine(lineNumber,
                          QStringLiteral(": unknown date format (should contain two \"/\" characters)"));
        return false;
    }
    const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 3) {
        messages->addLine(lineNumber,
                          QStringLiteral(": unknown date (should contain day, month and year values)"));
        return false;
    }
    bool ok = false;
    const int day = parts.at(m_dayFirst ? 0 : 1).toInt(&ok, 10);
    if (!ok) {
        messages->addLine(lineNumber, QStringLiteral(": Problem converting day in date"));
        return false;
    }
    const int month = parts.at(m_dayFirst ? 1 : 0).toInt(&ok, 10);
    if (!ok) {
        messages->addLine(lineNumber, QStringLiteral(": Problem converting month in date"));
        return false;
    }
    int year = parts.at(2).toInt(&ok, 10);
    if (!ok) {
        messages->addLine(lineNumber, QStringLiteral(": Problem converting year in date"));
        return false;
    }
    // A year written in four digits is never moved; one of one or two digits
    // is read as every reader of dates reads it, one rule for the sensors of
    // one file (three digits are no year a logger writes).
    if (parts.at(2).size() <= 2 && year >= 0)
        year = ReadingFormat::yearOfShortYear(year);
    *date = QDate(year, month, day);
    if (!LoggerDateRange::holds(*date)) {
        messages->addLine(lineNumber, QStringLiteral(": Invalid date"));
        return false;
    }
    return true;
}

bool GenericDateTimeLayout::readTime(const TextRules::Fields& fields, int lineNumber, QTime* time)
{
    LoadMessages* messages = m_context->messages;
    QString text;
    if (m_twoColumns) {
        text = cellText(fields.at(1)).toString();
    } else {
        const QStringList dateAndTime = words(fields.at(0));
        if (dateAndTime.size() < 2) {
            messages->addLine(
                lineNumber,
                QStringLiteral(": unknown time format (header says date and time in one column, data "
                               "is not)"));
            return false;
        }
        text = dateAndTime.at(1);
    }
    // Summary lines of some loggers.
    for (const char* word : {"min", "max", "ave"})
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    const int colons = text.count(QLatin1Char(':'));
    if (colons < 1 || colons > 2) {
        messages->addLine(
            lineNumber, QStringLiteral(": unknown time format (should contain one or two \":\" characters)"));
        return false;
    }
    const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > 3) {
        messages->addLine(lineNumber,
                          QStringLiteral(": unknown time (should contain hour, minute and second values)"));
        return false;
    }
    static const char* const problems[] = {": Problem converting hours in time",
                                           ": Problem converting minutes in time",
                                           ": Problem converting seconds in time"};
    int hms[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        hms[i] = parts.at(i).toInt(&ok, 10);
        if (!ok) {
            messages->addLine(lineNumber, QLatin1String(problems[i]));
            return false;
        }
    }
    *time = QTime(hms[0], hms[1], hms[2]);
    if (!time->isValid()) {
        messages->addLine(lineNumber, QStringLiteral(": Invalid time"));
        return false;
    }
    return true;
}

double GenericDateTimeLayout::value(const TextRules::Fields& fields, int column, int lineNumber)
{
    if (column == MissingColumn)
        return 0.0;
    return m_context->messages->valueNamingNoNumber(ValueFields::withDecimalComma(fields.at(column)),
                                                    lineNumber, column, fields.at(column));
}
