#pragma once

#include "ExtraColumns.h"

#include <QStringList>

class TextLayoutContext;

// The heat-ratio meter's file with a serial-number header ("Serial #",
// "Device Serial #" or "Serial Number:"): after the marker line, any line with
// "Date", "Time" and the delimiter is a title row naming the four columns
// "Date", "Time", "Uncorrected In" (position 0) and "Uncorrected Out"
// (position 1); every other line below a complete title row is a data row.
class SerialHeaderLayout
{
public:
    explicit SerialHeaderLayout(TextLayoutContext* context);
    void read();

private:
    void readTitleRow(const QString& line, int lineNumber);
    void readDataRow(const QString& line, int lineNumber);
    double velocity(const TextRules::Fields& fields, int column, int lineNumber);

    TextLayoutContext* m_context;
    ExtraColumns m_extraColumns;
    bool m_complete = false;
    bool m_extraColumnsBuilt = false;
    int m_columns[4] = {-1, -1, -1, -1}; // date, time, in, out
    TextRules::Fields m_fields;
};
