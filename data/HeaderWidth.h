#pragma once

#include "TextRules.h"

#include <QStringList>

class LoadMessages;

// The width of a header and the rule a data row is measured by against it,
// in every layout that reads delimited rows: the header counts its filled
// cells (empty cells at its end are none); a row is the header's when it holds no more filled cells than
// that and at least as many cells, an empty one included. So a row written
// with a delimiter at its end, or whose last cell is empty (a missing
// value), is read, while a row with a stray delimiter in it (a decimal
// comma typed into a comma file) or one cut short (a logger that lost
// power while writing) is refused, naming its line and both counts: its
// cells would otherwise be read under another cell's title.
class HeaderWidth
{
public:
    HeaderWidth() = default;

    // The header's titles, and the line that holds them (for the message).
    void setHeader(const TextRules::Fields& titles, int lineNumber);
    void setHeader(const QStringList& titles, int lineNumber);
    // A file read without titles has no header: its first row stands in
    // for one. That row's cells, empty ones included, are the file's
    // columns (its empty last cell is a missing value); a row fits when it
    // fills no more cells than that and holds at least the first row's
    // filled cells. A refusal names it as the first row, never a header.
    void setFirstRow(const TextRules::Fields& cells, int lineNumber);
    // A second header line (a line of formats and units) that may name
    // more columns than the first.
    void widen(const TextRules::Fields& cells);
    void widen(const QStringList& cells);

    // The header's filled cells; 0 before a header was given.
    int width() const { return m_width; }
    // The columns a row's cells are read into: the header's filled cells,
    // or every cell of a first row.
    int columns() const { return m_columns; }
    int headerLine() const { return m_headerLine; }
    // Whether a line holds nothing but blanks (ReadingFormat::isBlank): it
    // is no row, and every layout passes over it without a word, as the
    // instrument layouts pass over the empty line between their sections.
    static bool isBlankLine(QStringView line);

    // Whether the row's cells are the header's; otherwise its line is named
    // in `messages` with both counts and false comes back: the row is skipped.
    bool fits(const TextRules::Fields& cells, int lineNumber, LoadMessages* messages) const;
    // The message of a row that does not fit, "" for one that does.
    QString refusal(const TextRules::Fields& cells) const;

private:
    int m_width = 0;
    int m_columns = 0;
    int m_headerLine = 0;
    bool m_firstRow = false;
};
