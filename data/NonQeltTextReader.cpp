#include "NonQeltTextReader.h"

#include "CellSplitter.h"
#include "DataFilePath.h"
#include "DateTimeFormatReader.h"
#include "File.h"
#include "HeaderWidth.h"
#include "LoadMessages.h"
#include "Progress.h"
#include "Prompts.h"
#include "ReadingFormat.h"
#include "StampedRecordClock.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "TimeLayout.h"
#include "ZoneStampReader.h"

#include <algorithm>
#include <limits>

namespace
{
const QString Skipped = QStringLiteral(", line will be skipped");
using Cells = TextRules::Fields;

void reportUnopened(const QString& path, const QString& error)
{
    Prompts::instance()->critical(QStringLiteral("Problem loading data file"),
                                  DataFilePath::unopenedText(path, error));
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

// Whether a text holds a double quote that is not one of a doubled pair.
bool holdsLoneQuote(QStringView text)
{
    const QChar quote = QLatin1Char('"');
    for (int at = 0; at < text.size(); ++at) {
        if (text[at] != quote)
            continue;
        if (at + 1 >= text.size() || text[at + 1] != quote)
            return true;
        ++at;
    }
    return false;
}

// Whether a cell of a line opens a double quote that never closes on it: a
// quoted cell that a spreadsheet wrote with a line break in it, which ends
// its line with the quote still open. A quote closes at the next one that
// is not doubled, in the cell or after it (a quoted word that text follows,
// "North" probe; a quoted cell's own quotes); a quoted cell closed its own.
// An apostrophe is text ('21 in a format).
bool opensQuote(const Cells& cells, const QVector<bool>& quoted)
{
    for (int i = 0; i < cells.size(); ++i) {
        const QStringView text = ReadingFormat::withoutBlanksAround(cells[i]);
        if (quoted.value(i) || !text.startsWith(QLatin1Char('"')))
            continue;
        bool closes = holdsLoneQuote(text.mid(1));
        for (int j = i + 1; j < cells.size() && !closes; ++j)
            closes = quoted.value(j) || holdsLoneQuote(cells[j]);
        if (!closes)
            return true;
    }
    return false;
}

// One load of a file: the header, the rows stored so far and what the
// warning will say of the lines refused.
class LoadPass
{
public:
    LoadPass(File* file, int lineCount)
        : m_file(file), m_settings(file->nonQeltSettings), m_lineCount(lineCount), m_layout(m_settings),
          m_splitter(m_settings), m_refused(m_settings.refusedFormat())
    {
        m_layout.clock().setRepeats(&m_repeats);
    }

    LoadMessages* messages() { return &m_messages; }

    void read(int n, QString* line)
    {
        const FileNonQeltSettings& s = m_settings;
        if (s.columnTitlesFromFile && n == s.columnTitlesOnRow) {
            takeTitles(n, line);
            return;
        }
        if (n <= s.numHeaderRows || HeaderWidth::isBlankLine(*line))
            return;
        m_splitter.split(line, &m_cells);
        // Settings not typed in the dialog (an older project's) may hold a
        // format no row can be read in: each row is refused, naming it.
        if (!m_refused.name.isEmpty()) {
            m_messages.addLine(n, m_messages.listsNextLine() ? ": " + m_refused.text() + Skipped : QString());
            return;
        }
        // A row is measured against its header before its stamp is read: a
        // stray cell before the date is named by the counts, as one anywhere
        // else. A line that does not fit and holds no piece of a stamp is a
        // note, named by its text as the stamp's reader quotes it. Without
        // titles from the file, the first row read stands in for the header
        // (fixColumns).
        const QString misfit = m_header.width() > 0 ? m_header.refusal(m_cells) : QString();
        if (!misfit.isEmpty() && m_layout.holdsStampPiece(m_cells, strayCells())) {
            refuseCells(n, misfit);
            return;
        }
        QString message;
        qint64 msecs = 0;
        const QDateTime stamp = m_layout.timeStamp(m_cells, &msecs, &message, m_messages.listsNextLine());
        if (!stamp.isValid()) {
            refuseStamp(n, message);
            return;
        }
        if (!misfit.isEmpty()) {
            refuseCells(n, misfit);
            return;
        }
        if (!m_fixed)
            fixColumns(n);
        store(n, stamp, msecs);
    }

    // Places the rows on their clock once every line was read.
    void finish()
    {
        File* file = m_file;
        file->clock = m_recordClock.clock();
        m_repeats.placeOn(&file->dateTimes, &file->secondsTimeLine, &m_firstMSecs,
                          [file](int index) { return RepeatedReadings::sameRow(file->columns, index); });
        // Every column keeps a title, whatever the titles row held.
        for (int i = file->columnTitles.size(); i < file->columns.size(); ++i)
            file->columnTitles.append(QStringLiteral("Column") + QString::number(i + 1));
    }

    // The warning of lines refused, or of a file that reads no row.
    void warn()
    {
        const bool rowRead = !m_file->dateTimes.isEmpty();
        const QString summary = LoadMessages::linesSummary(rowRead, rowRead ? QString() : noRowCause());
        if (m_messages.isEmpty() && !rowRead)
            m_messages.add(QStringLiteral("The file holds no line of data."));
        m_messages.show(m_file->fileName, summary);
    }

private:
    enum Cause { ZoneCause = 1, CellsCause = 2, OtherCause = 4 };

    void takeTitles(int n, QString* line)
    {
        QVector<bool> quoted;
        m_splitter.split(line, &m_cells, &quoted);
        m_titles.clear();
        for (QStringView cell : qAsConst(m_cells))
            m_titles.append(cell.toString());
        m_header.setHeader(m_cells, n);
        if (m_openQuoteLine == 0 && opensQuote(m_cells, quoted))
            m_openQuoteLine = n;
        m_titlesKept = true;
    }

    // How many cells the row holds beyond its header's columns, or lacks
    // of them: no more than the header has.
    int strayCells() const
    {
        const int stray = std::max(TextRules::filledCells(m_cells) - m_header.columns(),
                                   m_header.width() - int(m_cells.size()));
        return std::min(stray, m_header.columns());
    }

    void refuseCells(int n, const QString& refusal)
    {
        m_messages.addLine(n, m_messages.listsNextLine() ? refusal : QString());
        m_causes |= CellsCause;
    }

    void refuseStamp(int n, const QString& message)
    {
        m_messages.addLine(n, message);
        if (!m_layout.zoneRefused()) {
            m_causes |= OtherCause;
        } else {
            m_causes |= ZoneCause;
            if (m_zoneRefusal.isEmpty())
                m_zoneRefusal = ZoneStampReader::unknownZoneMessage(m_layout.clock().unknownZone()).mid(2);
        }
    }

    // The value columns, once a row's time stamp reads: the header's filled
    // cells less the time columns among them. Without titles from the file,
    // this row stands in for the header: its cells, empty ones included.
    void fixColumns(int n)
    {
        m_fixed = true;
        if (m_header.width() == 0)
            m_header.setFirstRow(m_cells, n);
        int timeColumns = 0;
        for (int i = 0; i < m_header.columns(); ++i)
            timeColumns += m_layout.isTimeColumn(i);
        m_valueColumns = m_header.columns() - timeColumns;
        File* file = m_file;
        if (m_titlesKept)
            file->columnTitles = titlesFrom(m_titles, m_layout).mid(0, m_valueColumns);
        file->columns.resize(m_valueColumns);
        const int rows = m_lineCount - n + 1;
        file->dateTimes.reserve(rows);
        file->secondsTimeLine.reserve(rows);
        for (QVector<double>& column : file->columns)
            column.reserve(rows);
    }

    void store(int n, const QDateTime& stamp, qint64 msecs)
    {
        File* file = m_file;
        // Decimal times have no clock to place them on.
        const DateTimeFormatReader& clock = m_layout.clock();
        const bool onAClock = m_settings.timeFormat != NonQeltTimeFormat::DecimalTimes;
        if (file->dateTimes.isEmpty())
            m_firstMSecs = msecs;
        if (onAClock)
            m_recordClock.add(clock);
        if (onAClock && clock.lastPlacedOnAClock())
            m_repeats.add(file->dateTimes.size(), clock.lastReading(), msecs, clock.lastShownTwice());
        file->dateTimes.append(stamp);
        file->secondsTimeLine.append((msecs - m_firstMSecs) / 1000.0);
        int column = 0;
        for (int i = 0; i < m_cells.size() && column < m_valueColumns; ++i)
            if (!m_layout.isTimeColumn(i))
                file->columns[column++].append(m_messages.valueNamingNoNumber(
                    NonQeltTextReader::cellValue(m_cells[i], m_settings.separatorPoint), n, i, m_cells[i]));
        // A column the row holds no cell for is missing, never another
        // cell's value.
        for (; column < m_valueColumns; ++column)
            file->columns[column].append(std::numeric_limits<double>::quiet_NaN());
    }

    // What the warning says of a file that reads no row: the reason every
    // line gave where they all gave one; otherwise the time settings of the
    // import most likely do not fit the file.
    QString noRowCause() const
    {
        if (!m_refused.name.isEmpty())
            return m_refused.text();
        if (m_openQuoteLine > 0)
            return QStringLiteral("line %1 opens a quote it does not close (a cell holds no line break)")
                .arg(m_openQuoteLine);
        if (m_messages.isEmpty())
            return QStringLiteral("the file holds no line of data");
        if (m_causes == ZoneCause)
            return m_zoneRefusal;
        if (m_causes == CellsCause)
            return QStringLiteral("no line has the cells of the header on line %1")
                .arg(m_header.headerLine());
        return m_settings.timeFormat == NonQeltTimeFormat::DecimalTimes
                   ? QStringLiteral("the decimal time column may not fit the file")
                   : QStringLiteral("the date and time formats may not fit the file");
    }

    File* m_file;
    const FileNonQeltSettings& m_settings;
    const int m_lineCount;
    TimeLayout m_layout;
    RepeatedReadings m_repeats;
    StampedRecordClock m_recordClock;
    const CellSplitter m_splitter;
    const FileNonQeltSettings::RefusedFormat m_refused;
    LoadMessages m_messages;
    HeaderWidth m_header;
    Cells m_cells;
    QStringList m_titles;
    bool m_titlesKept = false;
    bool m_fixed = false;
    int m_valueColumns = 0;
    qint64 m_firstMSecs = 0;
    int m_causes = 0;        // of the lines refused (Cause)
    QString m_zoneRefusal;   // the first zone a line was refused for
    int m_openQuoteLine = 0; // the titles row, where it opens a quote
};
} // namespace

ValueFields::Value NonQeltTextReader::cellValue(QStringView cell, bool separatorPoint)
{
    return separatorPoint ? ValueFields::cLocaleNumber(ReadingFormat::withoutBlanksAround(cell))
                          : ValueFields::commaWithPointGroups(cell);
}

QStringList NonQeltTextReader::cells(const QString& line, const FileNonQeltSettings& s)
{
    return CellSplitter(s).split(line);
}

bool NonQeltTextReader::load(File* file)
{
    file->dateTimes.clear();
    file->secondsTimeLine.clear();
    file->clock = TimeLineClock();
    file->columnTitles.clear();
    file->columns.clear();
    if (!DataFilePath::hasSuffix(file->fileName, DataFilePath::Suffix::Txt))
        return true;
    TextLineReader reader(file->fileName);
    if (!reader.open()) {
        reportUnopened(file->fileName, reader.errorString());
        return false;
    }
    int lineCount = 0;
    for (; !reader.atEnd(); ++lineCount)
        reader.readRawLine();
    reader.rewind();

    ProgressScope progress("Loading data\nFile: " + file->fileName, 0, lineCount,
                           QStringLiteral("Loading data"));
    const int step = lineCount < 100 ? 1 : lineCount / 100;
    LoadPass pass(file, lineCount);
    reader.setMessages(pass.messages());
    QString line;
    do {
        line = reader.readLine();
        const int n = reader.lineNumber();
        if (n % step == 0)
            progress->setValue(n);
        pass.read(n, &line);
    } while (!reader.atEnd());
    pass.finish();
    progress->setValue(lineCount);
    progress.finish();
    pass.warn();
    return !file->dateTimes.isEmpty();
}

QVector<QStringList> NonQeltTextReader::preview(File* file)
{
    if (file->previewLines.isEmpty()) {
        // Read as a load reads it; a line too long to keep is damaged and
        // left as an empty row, so the rows below keep their numbers.
        TextLineReader reader(file->fileName);
        if (!reader.open()) {
            reportUnopened(file->fileName, reader.errorString());
            return {};
        }
        constexpr int Rows = 100;
        while (!reader.atEnd() && file->previewLines.size() < Rows) {
            const QString line = reader.readLine();
            while (file->previewLines.size() < reader.lineNumber() - 1)
                file->previewLines.append(QString());
            if (file->previewLines.size() < Rows)
                file->previewLines.append(line);
        }
        while (file->previewLines.size() < std::min(reader.linesTaken(), Rows))
            file->previewLines.append(QString());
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
        // As many titles as the longest row has fields: a short first line
        // (a title or a note) must not hide the columns of the data below.
        int columns = 0;
        for (const QStringList& row : qAsConst(table))
            columns = std::max(columns, int(row.size()));
        QStringList titles;
        titles.reserve(columns);
        for (int k = 1; k <= columns; ++k)
            titles.append(QStringLiteral("Column") + QString::number(k));
        table.prepend(titles);
    }
    return table;
}
