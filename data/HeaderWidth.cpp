/*
 * Measures rows by two numbers taken from a header or a first row: m_width, the cells a row must
 * at least hold, and m_columns, the most it may fill. A setter starts the measure afresh, widen
 * only raises it, and fits hands the text of refusal to the load messages. The width stays within
 * the columns, so a row is never both too full and too short.
 */
#include "HeaderWidth.h"

#include "LoadMessages.h"
#include "ReadingFormat.h"

#include <algorithm>

void HeaderWidth::setHeader(const TextRules::Fields& titles, int lineNumber)
{
    m_width = m_columns = TextRules::filledCells(titles);
    m_headerLine = lineNumber;
    m_firstRow = false;
}

void HeaderWidth::setHeader(const QStringList& titles, int lineNumber)
{
    m_width = m_columns = TextRules::filledCells(titles);
    m_headerLine = lineNumber;
    m_firstRow = false;
}

void HeaderWidth::setFirstRow(const TextRules::Fields& cells, int lineNumber)
{
    // A first row can leave the two apart: five cells with the last two empty give a width of 3
    // and 5 columns, so a later row may fill up to five cells and must hold at least three.
    m_width = TextRules::filledCells(cells);
    m_columns = cells.size();
    m_headerLine = lineNumber;
    m_firstRow = true;
}

void HeaderWidth::widen(const TextRules::Fields& cells)
{
    m_width = qMax(m_width, TextRules::filledCells(cells));
    m_columns = qMax(m_columns, m_width);
}

void HeaderWidth::widen(const QStringList& cells)
{
    m_width = qMax(m_width, TextRules::filledCells(cells));
    m_columns = qMax(m_columns, m_width);
}

bool HeaderWidth::isBlankLine(QStringView line)
{
    return std::all_of(line.begin(), line.end(), ReadingFormat::isBlank);
}

QString HeaderWidth::refusal(const TextRules::Fields& cells) const
{
    const int filled = TextRules::filledCells(cells);
    int count = 0;
    int measure = 0;
    if (filled > m_columns) {
        count = filled;
        measure = m_columns;
    } else if (cells.size() < m_width) {
        count = cells.size();
        measure = m_width;
    } else {
        return QString();
    }
    const QString what = m_firstRow ? QStringLiteral("the first row") : QStringLiteral("the header");
    const QString measured =
        m_headerLine > 0 ? QStringLiteral("%1 on line %2").arg(what).arg(m_headerLine) : what;
    return QStringLiteral(": %1 cell(s) on this line, %2 has %3, line will be skipped")
        .arg(count)
        .arg(measured)
        .arg(measure);
}

bool HeaderWidth::fits(const TextRules::Fields& cells, int lineNumber, LoadMessages* messages) const
{
    const QString refused = refusal(cells);
    if (refused.isEmpty())
        return true;
    // Past the listing limit the call is still needed, with an empty text: addLine then counts the
    // line as unlisted.
    messages->addLine(lineNumber, messages->listsNextLine() ? refused : QString());
    return false;
}
