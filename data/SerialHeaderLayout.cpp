#include "SerialHeaderLayout.h"

#include "DataContainer.h"
#include "HeaderCells.h"
#include "LoadMessages.h"
#include "TaggedLayoutReader.h"
#include "TextLayoutContext.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"

#include <algorithm>

namespace
{
const char* const Keys[4] = {"Date", "Time", "Uncorrected In", "Uncorrected Out"};
enum { DateColumn, TimeColumn, InColumn, OutColumn };
} // namespace

SerialHeaderLayout::SerialHeaderLayout(TextLayoutContext* context)
    : m_context(context), m_extraColumns(context->data)
{
}

void SerialHeaderLayout::read()
{
    TextLineReader* reader = m_context->reader;
    while (!reader->atEnd()) {
        const QString line = TextRules::joinedCells(reader->readLine(), m_context->delimiter);
        const int lineNumber = reader->lineNumber();
        m_context->advanceProgress(lineNumber);
        if (line.isEmpty())
            continue;
        if (HeaderCells::mayBeHeader(line)) {
            TextRules::splitCells(line, m_context->delimiter, &m_fields, &m_context->cellText);
            if (HeaderCells::isNameLine(m_fields)) {
                m_state = State::BeforeTitles;
                continue;
            }
            if (HeaderCells::isTitleRow(m_fields, HeaderCells::Titles::DateAndTime, m_columns[DateColumn])) {
                readTitleRow(line, lineNumber);
                continue;
            }
        }
        // Below a title row every other line is a data row: one that cannot
        // be read is named, as in the other layouts.
        if (m_state == State::Rows)
            readDataRow(line, lineNumber);
        else if (m_state == State::LeftOut)
            m_context->leaveOutBelowTitleRow(lineNumber, m_titleLine);
    }
}

void SerialHeaderLayout::readTitleRow(const QString& line, int lineNumber)
{
    const QStringList titles = TextRules::cells(line, m_context->delimiter);
    for (int key = 0; key < 4; ++key)
        m_columns[key] = TaggedLayoutReader::lastContaining(titles, QLatin1String(Keys[key]));
    m_titleLine = lineNumber;
    if (std::find(std::begin(m_columns), std::end(m_columns), -1) != std::end(m_columns)) {
        m_state = State::LeftOut;
        m_context->messages->addLine(
            lineNumber,
            QStringLiteral(
                ": Could not find 'Date', 'Time', 'Uncorrected In' or 'Uncorrected Out' in header line"));
        return;
    }
    m_state = State::Rows;
    m_header.setHeader(titles, lineNumber);
    // Only the first complete title row says where the extra columns are.
    if (!m_extraColumnsBuilt)
        m_extraColumns.build(titles, QVector<int>(std::begin(m_columns), std::end(m_columns)),
                             m_context->messages, lineNumber);
    m_extraColumnsBuilt = true;
}

void SerialHeaderLayout::readDataRow(const QString& line, int lineNumber)
{
    QDate date;
    QTime time;
    if (!m_context->readDateTimeRow(line, lineNumber, m_header, m_columns[DateColumn], m_columns[TimeColumn],
                                    &m_fields, &date, &time))
        return;
    const TextRules::Fields& fields = m_fields;
    DataContainer* data = m_context->data;
    data->rawVelocitiesAll[0].append(velocity(fields, m_columns[InColumn], lineNumber));
    data->rawVelocitiesAll[1].append(velocity(fields, m_columns[OutColumn], lineNumber));
    m_context->appendTimeStamp(date, time);
    m_extraColumns.append(fields, &ValueFields::extraPointOrSingleComma, m_context->messages, lineNumber);
}

double SerialHeaderLayout::velocity(const TextRules::Fields& fields, int column, int lineNumber)
{
    // A field the meter marks missing (empty, "nan") or that holds no number
    // stays missing, as in every other layout: a 0 in its place would be
    // counted as no flow. Only a field that holds no number is reported.
    return m_context->valuePointOrSingleComma(fields, column, lineNumber);
}
