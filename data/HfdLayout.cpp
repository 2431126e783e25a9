/*
 * Walks the lines after the marker line once and lets m_state decide what becomes of each. A name
 * line closes the section above it, a title row finds the columns and decides whether its rows are
 * read, skipped or left out, and a data row adds one time stamp and one value per position to the
 * DataContainer. The serial and the column numbers outlive a section, since later title rows are
 * judged by them.
 */
#include "HfdLayout.h"

#include "DataContainer.h"
#include "HeaderCells.h"
#include "LoadMessages.h"
#include "TaggedLayoutReader.h"
#include "TextLayoutContext.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"

HfdLayout::HfdLayout(TextLayoutContext* context) : m_context(context), m_extraColumns(context->data) {}

void HfdLayout::read()
{
    TextLineReader* reader = m_context->reader;
    // The first section's name line is the context's marker line, so its serial is taken before
    // the loop. A line without a second cell gives an empty serial, which readTitleRow accepts
    // beside any other.
    m_serial = TextRules::cells(m_context->markerLine, m_context->delimiter).value(1).trimmed();
    while (!reader->atEnd()) {
        const QString line = TextRules::joinedCells(reader->readLine(), m_context->delimiter);
        const int lineNumber = reader->lineNumber();
        if (line.isEmpty())
            continue;
        // A line that passes this quick test but is neither a name line nor a title row falls
        // through and is treated by the state, like any other line.
        if (HeaderCells::mayBeHeader(line)) {
            TextRules::splitCells(line, m_context->delimiter, &m_fields, &m_context->cellText);
            if (HeaderCells::isNameLine(m_fields)) {
                // The next section's name lines.
                if (HeaderCells::namesSerial(m_fields))
                    m_serial = m_fields.value(1).trimmed().toString();
                // Until the next title row, lines are passed over without a message. An
                // "Instrument Name" line does this too but leaves the serial as it was.
                m_state = State::BeforeTitles;
                continue;
            }
            if (HeaderCells::isTitleRow(m_fields, HeaderCells::Titles::DateOrTime, m_dateColumn)) {
                readTitleRow(line, lineNumber);
                continue;
            }
        }
        if (m_state == State::Rows)
            readDataRow(line, lineNumber);
        else if (m_state == State::LeftOut)
            m_context->leaveOutBelowTitleRow(lineNumber, m_titleLine);
    }
}

QString HfdLayout::titleProblem() const
{
    if (m_dateColumn < 0 || m_timeColumn < 0)
        return QStringLiteral(": Could not find 'Date' and 'Time' in header line");
    // Equal counts let readDataRow pair the k-th column of one list with the k-th of the other.
    // Two empty lists also pass here, so the next check has to catch them.
    if (m_symmetricColumns.size() != m_asymmetricColumns.size())
        return QStringLiteral(": Different Sym and Asym position count");
    if (m_symmetricColumns.isEmpty())
        return QStringLiteral(": Unable to find Sym or Asym columns");
    return QString();
}

void HfdLayout::readTitleRow(const QString& line, int lineNumber)
{
    const QStringList titles = TextRules::cells(line, m_context->delimiter);
    // The columns are replaced even when the titles turn out unusable. A date column left at -1
    // then makes isTitleRow judge the next title row by its titles alone.
    m_dateColumn = TaggedLayoutReader::lastContaining(titles, QStringLiteral("Date"));
    m_timeColumn = TaggedLayoutReader::lastContaining(titles, QStringLiteral("Time"));
    m_symmetricColumns = TaggedLayoutReader::allContaining(titles, QStringLiteral("Sym"));
    m_asymmetricColumns = TaggedLayoutReader::allContaining(titles, QStringLiteral("Asym"));
    m_titleLine = lineNumber;
    const QString problem = titleProblem();
    if (!problem.isEmpty()) {
        m_context->messages->addLine(lineNumber, problem);
        m_state = State::LeftOut;
        return;
    }

    DataContainer* data = m_context->data;
    const int count = m_symmetricColumns.size();
    // The instrument to keep is fixed by the first title row with usable columns, not by the first
    // name line. If its serial is empty, no later section is refused for its serial.
    if (m_firstSection)
        m_firstSerial = m_serial;
    m_firstSection = false;
    // Set before the checks, so that each early return below leaves the section skipped.
    m_state = State::Skipped;
    if (!m_serial.isEmpty() && !m_firstSerial.isEmpty() && m_serial != m_firstSerial) {
        m_context->messages->addLine(
            lineNumber,
            QStringLiteral(": Section of another instrument (%1), its lines are skipped").arg(m_serial));
        return;
    }
    // Rows already stored fix the positions: another count would shift depths.
    if (!data->dateTimesAll.isEmpty() && count != data->numPositions) {
        m_context->messages->addLine(
            lineNumber,
            QStringLiteral(
                ": Different number of Sym and Asym columns than in the sections before, section skipped"));
        return;
    }
    // Only now are the rows accepted. Once rows are stored the count equals the one before, so
    // resizing keeps their values; before that, a later title row may still change it.
    m_state = State::Rows;
    data->numPositions = count;
    data->symmetricDegreesAll.resize(count);
    data->asymmetricDegreesAll.resize(count);
    QVector<int> named = m_symmetricColumns + m_asymmetricColumns;
    named << m_dateColumn << m_timeColumn;
    m_header.setHeader(titles, lineNumber);
    m_extraColumns.build(titles, named, m_context->messages, lineNumber);
}

void HfdLayout::readDataRow(const QString& line, int lineNumber)
{
    QDate date;
    QTime time;
    // A refused row returns before anything is appended. Past this point each row adds one time
    // stamp and one value to every position's two lists, which keeps them all in step.
    if (!m_context->readDateTimeRow(line, lineNumber, m_header, m_dateColumn, m_timeColumn, &m_fields, &date,
                                    &time))
        return;
    const TextRules::Fields& fields = m_fields;
    DataContainer* data = m_context->data;
    m_context->appendTimeStamp(date, time);
    const int count = m_symmetricColumns.size();
    for (int k = 0; k < count; ++k) {
        // With three pairs, the first (k = 0) goes to position 2 and the third to position 0.
        const int position = count - 1 - k;
        data->symmetricDegreesAll[position].append(
            m_context->valuePointOrSingleComma(fields, m_symmetricColumns.at(k), lineNumber));
        data->asymmetricDegreesAll[position].append(
            m_context->valuePointOrSingleComma(fields, m_asymmetricColumns.at(k), lineNumber));
    }
    m_extraColumns.append(fields, &ValueFields::extraPointOrSingleComma, m_context->messages, lineNumber);
}
