#include "HeaderCells.h"

#include "ReadingFormat.h"

namespace
{
enum { DateTitle = 1, TimeTitle = 2 };

const QLatin1String Date("Date");
const QLatin1String Time("Time");

// The titles a cell is: "Date", "Time", or both where it reads "Date Time"
// (blanks between the words or none); 0 for any other cell.
int titlesOf(QStringView cell)
{
    const QStringView text = ReadingFormat::withoutBlanksAround(cell);
    if (text == Date)
        return DateTitle;
    if (text == Time)
        return TimeTitle;
    if (!text.startsWith(Date) || !text.endsWith(Time))
        return 0;
    for (const QChar c : text.mid(Date.size(), text.size() - Date.size() - Time.size()))
        if (!ReadingFormat::isBlank(c))
            return 0;
    return DateTitle | TimeTitle;
}
} // namespace

bool HeaderCells::mayBeHeader(QStringView line)
{
    // One walk over the line: a row seldom holds a capital where a word
    // could start, and a search for each word would walk it once a word.
    static const QLatin1String words[] = {Date, Time, QLatin1String("Serial"),
                                          QLatin1String("Instrument Name")};
    const int size = line.size();
    for (int at = 0; at < size; ++at) {
        const ushort c = line.at(at).unicode();
        if (c != 'D' && c != 'T' && c != 'S' && c != 'I')
            continue;
        for (const QLatin1String word : words)
            if (line.mid(at).startsWith(word))
                return true;
    }
    return false;
}

bool HeaderCells::isTitleRow(const TextRules::Fields& cells, Titles titles, int dateColumn)
{
    int found = 0;
    for (const QStringView cell : cells)
        found |= titlesOf(cell);
    if (titles == Titles::DateAndTime ? found != (DateTitle | TimeTitle) : found == 0)
        return false;
    return dateColumn < 0 || dateColumn >= cells.size() ||
           !TextRules::parseDate(ReadingFormat::withoutBlanksAround(cells.at(dateColumn))).isValid();
}

bool HeaderCells::isNameLine(const TextRules::Fields& cells)
{
    return namesSerial(cells) ||
           (!cells.isEmpty() && cells.first().contains(QLatin1String("Instrument Name")));
}

bool HeaderCells::namesSerial(const TextRules::Fields& cells)
{
    return !cells.isEmpty() && (cells.first().contains(QLatin1String("Serial #")) ||
                                cells.first().contains(QLatin1String("Serial Number")));
}

bool HeaderCells::labelledValue(const QString& line, const QString& delimiter, QLatin1String label,
                                QString* value)
{
    // A quoted value may hold the delimiter or a label's words: the label
    // is the first cell's.
    QVector<bool> quoted;
    const QStringList fields = TextRules::splitHeader(line, delimiter, nullptr, &quoted);
    if (fields.size() < 2 || !fields.first().contains(label))
        return false;
    *value = TextRules::headerName(fields.at(1), quoted.at(1));
    return true;
}
