#pragma once

#include "TextRules.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

// How the serial-number layouts (the meters' and the HFD layout) and the
// block layout of other sensors know the lines of a header among the rows:
// by their cells, never by words anywhere in a line. A title row holds a cell
// that is the title "Date" and one that is "Time" (or one "Date Time"), as
// the instruments write them; a section's name line starts with a label cell
// ("Serial #", "Device Serial #", "Serial Number:", "Instrument Name:"). So a
// data row whose status cell reads "Time and Date set", or a note that names
// a serial number, stays a row.
class HeaderCells
{
public:
    // Which of the titles a layout's title row holds: both, or (the HFD
    // layout, which names a row that lacks one) either.
    enum class Titles { DateAndTime, DateOrTime };

    // The quick test of a line before it is split: only a line that holds
    // one of the words can be a title row or a name line.
    static bool mayBeHeader(QStringView line);
    // Whether the cells are a title row. Below a title row whose date
    // column is `dateColumn` (-1 where none is known), a row whose cell
    // there reads as a date is a data row, whatever its other cells hold.
    static bool isTitleRow(const TextRules::Fields& cells, Titles titles, int dateColumn = -1);
    // Whether the cells are a section's name line.
    static bool isNameLine(const TextRules::Fields& cells);
    // Whether they are the name line of a serial number ("Serial #",
    // "Device Serial #", "Serial Number:").
    static bool namesSerial(const TextRules::Fields& cells);
    // The value of a name line whose first cell holds `label`
    // ("Serial Number:", "Instrument Name:"): its second cell read as a
    // name (TextRules::headerName). False, leaving *value, for any other line.
    static bool labelledValue(const QString& line, const QString& delimiter, QLatin1String label,
                              QString* value);
};
