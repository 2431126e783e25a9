#pragma once

#include "TextRules.h"

#include <QStringList>

class LoadMessages;

// How a data row is measured against its header, in every layout that reads
// delimited rows: the header counts its filled cells (empty cells at its end
// are none); a row is the header's when it holds no more filled cells than
// that and at least as many cells, an empty one included. So a row written
// with a delimiter at its end, or whose last cell is empty (a missing
// value), is read, while a row with a stray delimiter in it (a decimal
// comma typed into a comma file) or one cut short (a logger that lost
// power while writing) is refused, naming its line and both counts: its
// cells would otherwise be read under another cell's title.
class RowCells
{
public:
    RowCells() = default;

    // The header's titles, and the line that holds them (for the message).
    void setHeader(const TextRules::Fields& titles, int lineNumber);
    void setHeader(const QStringList& titles, int lineNumber);
    // A second header line (a line of formats and units) that may name
    // more columns than the first.
    void widen(const TextRules::Fields& cells);
    void widen(const QStringList& cells);

    // The header's filled cells; 0 before a header was given.
    int width() const { return m_width; }
    int headerLine() const { return m_headerLine; }

    // Whether the row's cells are the header's; otherwise its line is named
    // in `messages` with both counts and false comes back: the row is skipped.
    bool fits(const TextRules::Fields& cells, int lineNumber, LoadMessages* messages) const;
    // The message of a row that does not fit, "" for one that does.
    QString refusal(const TextRules::Fields& cells) const;

private:
    int m_width = 0;
    int m_headerLine = 0;
};
