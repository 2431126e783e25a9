/*
 * Checks a row's cell count against a width taken from the header and possibly raised by widen().
 * fits() asks refusal() for a reason and, when there is one, records the line in the load messages
 * and rejects the row.
 */
#include "RowCells.h"

#include "LoadMessages.h"

void RowCells::setHeader(const TextRules::Fields& titles, int lineNumber)
{
    m_width = TextRules::filledCells(titles);
    m_headerLine = lineNumber;
}

void RowCells::setHeader(const QStringList& titles, int lineNumber)
{
    m_width = TextRules::filledCells(titles);
    m_headerLine = lineNumber;
}

void RowCells::widen(const TextRules::Fields& cells)
{
    // The width can only grow here; setHeader() replaces it outright.
    m_width = qMax(m_width, TextRules::filledCells(cells));
}

void RowCells::widen(const QStringList& cells)
{
    m_width = qMax(m_width, TextRules::filledCells(cells));
}

QString RowCells::refusal(const TextRules::Fields& cells) const
{
    const int filled = TextRules::filledCells(cells);
    int count = 0;
    // Too wide is judged by filledCells, too narrow by all cells: at width 5, seven cells of which
    // five count as filled pass, while four cells are refused.
    if (filled > m_width)
        count = filled;
    else if (cells.size() < m_width)
        count = cells.size();
    else
        return QString();
    const QString header = m_headerLine > 0 ? QStringLiteral("the header on line %1").arg(m_headerLine)
                                            : QStringLiteral("the header");
    return QStringLiteral(": %1 cell(s) on this line, %2 has %3, line will be skipped")
        .arg(count)
        .arg(header)
        .arg(m_width);
}

bool RowCells::fits(const TextRules::Fields& cells, int lineNumber, LoadMessages* messages) const
{
    const QString refused = refusal(cells);
    if (refused.isEmpty())
        return true;
    // The line is recorded either way, but its reason is passed on only while the messages list
    // the next line.
    messages->addLine(lineNumber, messages->listsNextLine() ? refused : QString());
    return false;
}
