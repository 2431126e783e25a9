#include "HfdLayout.h"

#include "DataContainer.h"
#include "LoadMessages.h"
#include "TaggedLayoutReader.h"
#include "TextLayoutContext.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"

namespace
{

bool hasDateOrTime(const QString& line)
{
    return line.contains(QLatin1String("Date")) || line.contains(QLatin1String("Time"));
}

} // namespace

HfdLayout::HfdLayout(TextLayoutContext* context) : m_context(context), m_extraColumns(context->data) {}

bool HfdLayout::isMarker(const QString& line)
{
    return line.contains(QLatin1String("Serial #")) && line.contains(QLatin1String("HFD"));
}

void HfdLayout::read()
{
    TextLineReader* reader = m_context->reader;
    QString marker = m_context->markerLine;
    while (readSection(marker)) {
        // Data rows up to the next marker line, a repeated title row or the end.
        marker.clear();
        while (!reader->atEnd()) {
            const QString line = TextRules::joinedCells(reader->readLine(), m_context->delimiter);
            if (line.isEmpty())
                continue;
            if (isMarker(line)) {
                marker = line;
                break;
            }
            readDataRow(line, reader->lineNumber());
            if (hasDateOrTime(line))
                break;
        }
        // After a repeated title row, lines are passed over up to the next marker line.
        while (marker.isEmpty() && !reader->atEnd()) {
            const QString line = TextRules::joinedCells(reader->readLine(), m_context->delimiter);
            if (isMarker(line))
                marker = line;
        }
        if (marker.isEmpty())
            break;
    }
    ExtraColumns::removeUnnamed(m_context->data);
}

bool HfdLayout::readSection(const QString& marker)
{
    TextLineReader* reader = m_context->reader;
    const QStringList markerFields = TextRules::cells(marker, m_context->delimiter);
    const QString serial = markerFields.size() > 1 ? markerFields.at(1).trimmed() : QString();
    while (!reader->atEnd()) {
        const QString line = reader->readLine();
        // The last line of the file is never a title row: nothing would follow it.
        if (reader->atEnd())
            return false;
        if (hasDateOrTime(line))
            return readTitleRow(TextRules::joinedCells(line, m_context->delimiter), reader->lineNumber(),
                                serial);
    }
    return false;
}

bool HfdLayout::readTitleRow(const QString& line, int lineNumber, const QString& serial)
{
    const QStringList titles = TextRules::cells(line, m_context->delimiter);
    m_dateColumn = TaggedLayoutReader::lastContaining(titles, QStringLiteral("Date"));
    m_timeColumn = TaggedLayoutReader::lastContaining(titles, QStringLiteral("Time"));
    m_symmetricColumns = TaggedLayoutReader::allContaining(titles, QStringLiteral("Sym"));
    m_asymmetricColumns = TaggedLayoutReader::allContaining(titles, QStringLiteral("Asym"));
    QString problem;
    if (m_dateColumn < 0 || m_timeColumn < 0)
        problem = QStringLiteral(": Could not find 'Date' and 'Time' in header line");
    else if (m_symmetricColumns.size() != m_asymmetricColumns.size())
        problem = QStringLiteral(": Different Sym and Asym position count");
    else if (m_symmetricColumns.isEmpty())
        problem = QStringLiteral(": Unable to find Sym or Asym columns");
    if (!problem.isEmpty()) {
        m_context->messages->addLine(lineNumber, problem);
        return false;
    }

    DataContainer* data = m_context->data;
    const int count = m_symmetricColumns.size();
    if (m_firstSection)
        m_firstSerial = serial;
    m_firstSection = false;
    m_skipSection = false;
    if (!serial.isEmpty() && !m_firstSerial.isEmpty() && serial != m_firstSerial) {
        m_context->messages->addLine(
            lineNumber,
            QStringLiteral(": Section of another instrument (%1), its lines are skipped").arg(serial));
        m_skipSection = true;
        return true;
    }
    // Rows already stored fix the positions: another count would shift depths.
    if (!data->dateTimesAll.isEmpty() && count != data->numPositions) {
        m_context->messages->addLine(
            lineNumber,
            QStringLiteral(
                ": Different number of Sym and Asym columns than in the sections before, section skipped"));
        m_skipSection = true;
        return true;
    }
    data->numPositions = count;
    data->symmetricDegreesAll.resize(count);
    data->asymmetricDegreesAll.resize(count);
    QVector<int> named = m_symmetricColumns + m_asymmetricColumns;
    named << m_dateColumn << m_timeColumn;
    m_context->rowCells.setHeader(titles, lineNumber);
    m_extraColumns.build(titles, named);
    return true;
}

void HfdLayout::readDataRow(const QString& line, int lineNumber)
{
    if (m_skipSection)
        return;
    QDate date;
    QTime time;
    if (!m_context->readDateTimeRow(line, lineNumber, m_dateColumn, m_timeColumn, &m_fields, &date, &time))
        return;
    const TextRules::Fields& fields = m_fields;
    DataContainer* data = m_context->data;
    m_context->appendTimeStamp(date, time);
    const int count = m_symmetricColumns.size();
    for (int k = 0; k < count; ++k) {
        const int position = count - 1 - k;
        data->symmetricDegreesAll[position].append(
            m_context->valueWithDecimalComma(fields, m_symmetricColumns.at(k), lineNumber));
        data->asymmetricDegreesAll[position].append(
            m_context->valueWithDecimalComma(fields, m_asymmetricColumns.at(k), lineNumber));
    }
    m_extraColumns.append(fields, &ValueFields::extraWithDecimalComma, m_context->messages, lineNumber);
    if (m_extraColumns.align())
        m_context->messages->addLine(
            lineNumber, QStringLiteral(": Problem adding additional data, I needed to remove some "
                                       "data to get the column sizes in sync."));
}
