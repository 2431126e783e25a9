#pragma once

#include "ExtraColumns.h"
#include "HeaderWidth.h"

#include <QStringList>

class TextLayoutContext;

// The heat-ratio meter's file with a serial-number header ("Serial #",
// "Device Serial #" or "Serial Number:"): after the marker line, a title row
// (HeaderCells: a cell "Date" and a cell "Time") names the four columns
// "Date", "Time", "Uncorrected In" (position 0) and "Uncorrected Out"
// (position 1); every other line below a complete title row is a data row,
// up to a section's name line, which opens the next section.
class SerialHeaderLayout
{
public:
    explicit SerialHeaderLayout(TextLayoutContext* context);
    void read();

private:
    // Where a line stands: above a section's title row, below a complete
    // one (a data row), or below one that lacks a column (left out, named).
    enum class State { BeforeTitles, Rows, LeftOut };

    void readTitleRow(const QString& line, int lineNumber);
    void readDataRow(const QString& line, int lineNumber);
    double velocity(const TextRules::Fields& fields, int column, int lineNumber);

    TextLayoutContext* m_context;
    ExtraColumns m_extraColumns;
    State m_state = State::BeforeTitles;
    int m_titleLine = 0; // of the title row the lines below it are read by
    bool m_extraColumnsBuilt = false;
    int m_columns[4] = {-1, -1, -1, -1}; // date, time, in, out
    TextRules::Fields m_fields;
    // The title row the rows below it are measured against.
    HeaderWidth m_header;
};
