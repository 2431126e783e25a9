#include "GenericStampReader.h"

#include "ReadingFormat.h"

#include <QVector>

namespace
{

// A time of day where the format line gives none: hours, minutes and
// seconds, read at the widths written, the seconds left out or not.
const QString TimeOfRows = QStringLiteral("H:m:s");

QStringView cellAt(const TextRules::Fields& row, int column)
{
    return column >= 0 && column < row.size() ? ReadingFormat::withoutBlanksAround(row.at(column))
                                              : QStringView();
}

// The word of `text` at `index`, words being parted by blanks.
QStringView word(QStringView text, int index)
{
    int at = 0;
    for (int w = 0;; ++w) {
        while (at < text.size() && ReadingFormat::isBlank(text.at(at)))
            ++at;
        const int from = at;
        while (at < text.size() && !ReadingFormat::isBlank(text.at(at)))
            ++at;
        if (at == from)
            return QStringView();
        if (w == index)
            return text.mid(from, at - from);
    }
}

// The format with each run of "m" that a "/" touches read as the month.
QString monthsBesideSlashes(QString format)
{
    QVector<ReadingFormat::Part> parts;
    ReadingFormat::parts(format, &parts);
    const QChar slash = QLatin1Char('/');
    for (const ReadingFormat::Part& part : qAsConst(parts)) {
        if (part.letter != QLatin1Char('m'))
            continue;
        const int end = part.from + part.size;
        if ((part.from > 0 && format.at(part.from - 1) == slash) ||
            (end < format.size() && format.at(end) == slash))
            for (int at = part.from; at < end; ++at)
                format[at] = QLatin1Char('M');
    }
    return format;
}

} // namespace

GenericStampReader::GenericStampReader() : m_reader(QString()) {}

void GenericStampReader::setColumns(int dateColumn, int timeColumn)
{
    m_dateColumn = dateColumn;
    m_timeColumn = timeColumn;
}

QString GenericStampReader::setFormat(const TextRules::Fields& formatLine)
{
    const QString date = cellAt(formatLine, m_dateColumn).toString();
    QString format = date;
    m_written = date;
    if (twoColumns()) {
        const QString time = cellAt(formatLine, m_timeColumn).toString();
        m_written += QLatin1Char(' ') + time;
        if (ReadingFormat::isEmpty(date))
            return ReadingFormat::whyNotReadable(date);
        // The layout never read a time cell that names no hour as a format.
        format = ReadingFormat::joined(date, ReadingFormat::readsTimeOfDay(time) ? time : TimeOfRows);
    }
    const QString refused = ReadingFormat::whyNotReadable(format);
    if (!refused.isEmpty())
        return refused;
    m_reader = DateTimeFormatReader(monthsBesideSlashes(format));
    m_reader.readNumbersAsWritten();
    return QString();
}

QStringView GenericStampReader::stamp(const TextRules::Fields& row)
{
    const QStringView date = cellAt(row, m_dateColumn);
    if (!twoColumns())
        return date;
    const QStringView time = cellAt(row, m_timeColumn);
    m_stamp.resize(0);
    m_stamp.append(date);
    if (!time.isEmpty()) {
        m_stamp.append(QLatin1Char(' '));
        m_stamp.append(time);
    }
    return m_stamp;
}

QStringView GenericStampReader::dateText(const TextRules::Fields& row) const
{
    const QStringView date = cellAt(row, m_dateColumn);
    return twoColumns() ? date : word(date, 0);
}

QStringView GenericStampReader::timeText(const TextRules::Fields& row) const
{
    return twoColumns() ? cellAt(row, m_timeColumn) : word(cellAt(row, m_dateColumn), 1);
}

bool GenericStampReader::isSummary(const TextRules::Fields& row) const
{
    const QStringView time = timeText(row);
    for (const char* word : {"min", "max", "ave"})
        if (time.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

QDateTime GenericStampReader::read(const TextRules::Fields& row, qint64* msecsSinceEpoch)
{
    return m_reader.clockReading(stamp(row), msecsSinceEpoch);
}
