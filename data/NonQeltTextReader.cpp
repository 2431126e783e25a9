#include "NonQeltTextReader.h"

#include "File.h"
#include "LocalDateTimeRun.h"
#include "Progress.h"
#include "Prompts.h"
#include "TextLineReader.h"
#include "TextRules.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace
{
const QString Skipped = QStringLiteral(", line will be skipped");
const double MaxOffset = 9007199254740992.0; // 2^53 milliseconds

void reportUnopened(const QString& path, const QString& error)
{
    Prompts::instance()->critical(QStringLiteral("Problem loading data file"),
                                  "Unable to open:\n" + path + "\nError: " + error);
}

// The columns (0-based) a time layout reads, and how it forms a time stamp.
class TimeLayout
{
public:
    explicit TimeLayout(const FileNonQeltSettings& s) : m_settings(s)
    {
        switch (s.timeFormat) {
        case NonQeltTimeFormat::DatesAndTimes:
            m_columns = {s.dateTimeDateColumn - 1};
            if (s.dateTimeTimeColumn != s.dateTimeDateColumn)
                m_columns.append(s.dateTimeTimeColumn - 1);
            m_format = QString(s.dateTimeDateFormat.trimmed() + ' ' + s.dateTimeTimeFormat.trimmed())
                           .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
            break;
        case NonQeltTimeFormat::DatesOnly:
            m_columns = {s.dateOnlyDateColumn - 1};
            break;
        case NonQeltTimeFormat::TimesOnly:
            m_columns = {s.timeOnlyTimeColumn - 1};
            break;
        case NonQeltTimeFormat::DecimalTimes:
            m_columns = {s.decimalTimeColumn - 1};
            break;
        default:
            break;
        }
    }

    bool isTimeColumn(int column) const { return m_columns.contains(column); }
    int count() const { return m_columns.size(); }

    // The time stamp of a line, or an empty result with the skip message's
    // ending in *message.
    QDateTime timeStamp(const QStringList& cells, QString* message) const
    {
        for (int column : m_columns) {
            if (column < 0 || column >= cells.size()) {
                *message = ": Not enough columns to extract " + missingWhat() + Skipped;
                return QDateTime();
            }
        }
        const FileNonQeltSettings& s = m_settings;
        QDateTime result;
        switch (s.timeFormat) {
        case NonQeltTimeFormat::DatesAndTimes: {
            const QString text = m_columns.size() == 1
                                     ? cells[m_columns[0]].simplified()
                                     : cells[m_columns[0]].trimmed() + ' ' + cells[m_columns[1]].trimmed();
            result = TextRules::clockReading(text, m_format);
            break;
        }
        case NonQeltTimeFormat::DatesOnly: {
            const QDate date = QDate::fromString(cells[m_columns[0]].simplified(), s.dateOnlyDateFormat);
            if (date.isValid())
                result = LocalDateTimeRun::clockReading(
                    TextRules::centuryShifted(date), s.dateOnlyTime.isValid() ? s.dateOnlyTime : QTime(0, 0));
            break;
        }
        case NonQeltTimeFormat::TimesOnly: {
            const QTime time = QTime::fromString(cells[m_columns[0]].simplified(), s.timeOnlyTimeFormat);
            if (time.isValid())
                result = LocalDateTimeRun::clockReading(s.timeOnlyDate, time);
            break;
        }
        case NonQeltTimeFormat::DecimalTimes: {
            QString text = cells[m_columns[0]];
            if (!s.separatorPoint)
                text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double offset = std::trunc(offsetMilliseconds(text.toDouble(&ok)));
            // "nan", "inf" and offsets past whole milliseconds in a double
            // (about 285,000 years) give no time stamp.
            if (!ok || !(std::abs(offset) < MaxOffset)) {
                *message = QStringLiteral(": Could not convert the decimal time to a number") + Skipped;
                return QDateTime();
            }
            result = s.decimalTimeDateTime.addMSecs(qint64(offset));
            break;
        }
        default:
            break;
        }
        // An unset date (times only) or start (decimal times) gives no time
        // stamp at all: such a line cannot be placed on the time line.
        if (!result.isValid())
            *message = QStringLiteral(": Invalid date and/or time") + Skipped;
        return result;
    }

private:
    QString missingWhat() const
    {
        switch (m_settings.timeFormat) {
        case NonQeltTimeFormat::DatesAndTimes:
            return QStringLiteral("the date and the time");
        case NonQeltTimeFormat::DatesOnly:
            return QStringLiteral("the date");
        case NonQeltTimeFormat::TimesOnly:
            return QStringLiteral("the time");
        default:
            return QStringLiteral("the decimal time");
        }
    }

    double offsetMilliseconds(double x) const
    {
        switch (m_settings.decimalTimeTimeUnit) {
        case TimeUnit::Days:
            return x * 1000 * 60 * 60 * 24;
        case TimeUnit::Hours:
            return x * 1000 * 60 * 60;
        case TimeUnit::Minutes:
            return x * 1000 * 60;
        case TimeUnit::Seconds:
            return x * 1000;
        case TimeUnit::Milliseconds:
            return x;
        default:
            return 0;
        }
    }

    const FileNonQeltSettings& m_settings;
    QList<int> m_columns;
    QString m_format;
};

double cellValue(const QString& cell)
{
    if (cell.isEmpty() || cell.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        return 0.0;
    bool ok = false;
    const double value = cell.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// Titles of the value columns from the titles row: trimmed, an empty one
// named after its file column, repeats numbered.
QStringList titlesFrom(const QStringList& row, const TimeLayout& layout)
{
    QStringList titles;
    for (int i = 0; i < row.size(); ++i) {
        if (layout.isTimeColumn(i))
            continue;
        QString title = row[i].trimmed();
        if (title.isEmpty())
            title = QStringLiteral("Column") + QString::number(i + 1);
        if (titles.contains(title)) {
            int number = 2;
            while (titles.contains(title + QString::number(number)))
                ++number;
            title += QString::number(number);
        }
        titles.append(title);
    }
    return titles;
}
} // namespace

QStringList NonQeltTextReader::cells(const QString& line, const FileNonQeltSettings& s)
{
    QString text = line;
    text.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    QString delimiters;
    if (s.delimiterTab)
        delimiters += QLatin1Char('\t');
    if (s.delimiterSemicolon)
        delimiters += QLatin1Char(';');
    if (s.delimiterComma)
        delimiters += QLatin1Char(',');
    if (s.delimiterSpace)
        delimiters += QLatin1Char(' ');
    if (s.delimiterOther)
        delimiters += s.delimiterOtherString;
    if (delimiters.isEmpty())
        return QStringList(text);
    return text.split(QRegularExpression("[" + QRegularExpression::escape(delimiters) + "]"),
                      Qt::KeepEmptyParts);
}

bool NonQeltTextReader::load(File* file)
{
    file->dateTimes.clear();
    file->secondsTimeLine.clear();
    file->columnTitles.clear();
    file->columns.clear();
    if (!file->fileName.contains(QLatin1String(".txt"), Qt::CaseInsensitive))
        return true;
    TextLineReader reader(file->fileName);
    if (!reader.open()) {
        reportUnopened(file->fileName, reader.errorString());
        return false;
    }
    int lineCount = 0;
    for (; !reader.atEnd(); ++lineCount)
        reader.readLine();
    reader.rewind();

    const FileNonQeltSettings& s = file->nonQeltSettings;
    ProgressScope progress("Loading data\nFile: " + file->fileName, 0, lineCount,
                           QStringLiteral("Loading data"));
    const int step = lineCount < 100 ? 1 : lineCount / 100;
    const TimeLayout layout(s);
    QStringList titlesRow;
    bool titlesKept = false;
    bool fixed = false;
    int valueColumns = 0;
    QStringList messages;
    do {
        QStringList cells = NonQeltTextReader::cells(reader.readLine(), s);
        const int n = reader.lineNumber();
        if (n % step == 0)
            progress->setValue(n);
        if (s.columnTitlesFromFile && n == s.columnTitlesOnRow) {
            titlesRow = cells;
            titlesKept = true;
            continue;
        }
        if (n <= s.numHeaderRows)
            continue;
        QString message;
        const QDateTime stamp = layout.timeStamp(cells, &message);
        if (!stamp.isValid()) {
            messages.append("Line " + QString::number(n) + message);
            continue;
        }
        if (!s.separatorPoint)
            for (QString& cell : cells)
                cell.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        if (!fixed) {
            fixed = true;
            valueColumns = qMax(0, (titlesKept ? titlesRow.size() : cells.size()) - layout.count());
            if (titlesKept)
                file->columnTitles = titlesFrom(titlesRow, layout).mid(0, valueColumns);
            file->columns.resize(valueColumns);
        }
        const int m = cells.size() - layout.count();
        if (m != valueColumns) {
            messages.append("Line " + QString::number(n) +
                            (m < valueColumns ? QStringLiteral(": Not enough columns")
                                              : QStringLiteral(": Too many columns")) +
                            Skipped);
            continue;
        }
        file->dateTimes.append(stamp);
        file->secondsTimeLine.append(file->dateTimes.first().msecsTo(stamp) / 1000.0);
        int row = 0;
        for (int i = 0; i < cells.size(); ++i)
            if (!layout.isTimeColumn(i) && row < valueColumns)
                file->columns[row++].append(cellValue(cells[i]));
    } while (!reader.atEnd());
    // Every column keeps a title, whatever the titles row held.
    for (int i = file->columnTitles.size(); i < file->columns.size(); ++i)
        file->columnTitles.append(QStringLiteral("Column") + QString::number(i + 1));
    progress->setValue(lineCount);

    if (!messages.isEmpty()) {
        Prompts::instance()->warning(QStringLiteral("Load data file"),
                                     "Problem loading data file\n" + file->fileName +
                                         "\nSome data lines could not be processed\n(see details for more "
                                         "information)",
                                     messages.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    return true;
}

QVector<QStringList> NonQeltTextReader::preview(File* file)
{
    if (file->previewLines.isEmpty()) {
        QFile data(file->fileName);
        if (!data.open(QIODevice::ReadOnly)) {
            reportUnopened(file->fileName, data.errorString());
            return {};
        }
        QTextStream stream(&data);
        while (!stream.atEnd() && file->previewLines.size() < 100)
            file->previewLines.append(stream.readLine().remove(QLatin1Char('"')).remove(QLatin1Char('\'')));
    }
    const FileNonQeltSettings& s = file->nonQeltSettings;
    QVector<QStringList> table;
    for (int i = 0; i < file->previewLines.size(); ++i) {
        const int n = i + 1;
        const QStringList cells = NonQeltTextReader::cells(file->previewLines[i], s);
        if (s.columnTitlesFromFile && n == s.columnTitlesOnRow)
            table.prepend(cells);
        else if (n > s.numHeaderRows)
            table.append(cells);
    }
    if (!s.columnTitlesFromFile && !table.isEmpty()) {
        QStringList titles;
        for (int k = 1; k <= table.first().size(); ++k)
            titles.append(QStringLiteral("Column") + QString::number(k));
        table.prepend(titles);
    }
    return table;
}
