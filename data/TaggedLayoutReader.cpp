/*
 * Walks a tagged file section by section: read() finds a tag line, readSectionHeader() takes the
 * number format and the instrument's identity, readTitleRow() looks up the columns, and
 * readDataRow() stores rows until the next tag line. A subclass is called in a fixed order:
 * start() once, findColumns(), acceptSection() and valueColumns() for a title row, then
 * storeValues() for its rows. Separators and columns live in members and the shared context, so
 * they hold until a later section replaces them. A header cut short or a title row without its
 * columns ends the whole read; a foreign or refused section is only passed over.
 */
#include "TaggedLayoutReader.h"

#include <QRegularExpression>

#include "DataContainer.h"
#include "HeaderCells.h"
#include "LoadMessages.h"
#include "TextLayoutContext.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"

namespace
{

// The serial number or the instrument name that a name line of a section
// gives; unchanged for any other line. As File::load reads them.
void readIdentity(const QString& line, const QString& delimiter, QString* serial, QString* instrument)
{
    HeaderCells::labelledValue(line, delimiter, QLatin1String("Serial Number:"), serial);
    HeaderCells::labelledValue(line, delimiter, QLatin1String("Instrument Name:"), instrument);
}

} // namespace

TaggedLayoutReader::TaggedLayoutReader(TextLayoutContext* context, const QString& tag)
    : m_context(context), m_tag(tag), m_extraColumns(context->data)
{
}

TaggedLayoutReader::~TaggedLayoutReader() = default;

int TaggedLayoutReader::lastContaining(const QStringList& titles, const QString& key)
{
    for (int i = titles.size() - 1; i >= 0; --i)
        if (titles.at(i).contains(key))
            return i;
    return -1;
}

// With the titles "Date", "Time", "dT1", "dT2" the key "dT" gives 2 and 3; the match is
// case-sensitive.
QVector<int> TaggedLayoutReader::allContaining(const QStringList& titles, const QString& key)
{
    QVector<int> columns;
    for (int i = 0; i < titles.size(); ++i)
        if (titles.at(i).contains(key))
            columns.append(i);
    return columns;
}

void TaggedLayoutReader::read()
{
    start();
    TextLineReader* reader = m_context->reader;
    // Lines before the first tag line are passed over.
    bool atTag = false;
    while (!atTag && !reader->atEnd())
        atTag = reader->readLine().contains(m_tag);
    while (atTag) {
        // Cleared here so that the outer loop ends with the file unless the inner loop meets
        // another tag line.
        atTag = false;
        Identity identity;
        if (!readSectionHeader(&identity))
            break;
        bool skipSection = false;
        if (!readTitleRow(identity, &skipSection))
            break;
        while (!reader->atEnd()) {
            const QString line = TextRules::joinedCells(reader->readLine(), m_context->delimiter);
            if (line.isEmpty())
                continue;
            // Most rows hold no '#': the quick test spares the split. A tag
            // line is known by its first cell: a row's cells hold text of
            // every kind.
            if (line.contains(QLatin1Char('#')) && line.contains(m_tag) &&
                TextRules::cells(line, m_context->delimiter).constFirst().contains(m_tag)) {
                // The tag line is already consumed, so readSectionHeader() starts on the line
                // below it, just as after the search for the first tag.
                atTag = true;
                break;
            }
            // Rows of a skipped section are still read, since the next tag line has to be found
            // among them.
            if (!skipSection)
                readDataRow(line);
        }
    }
}

// Serial numbers decide alone when both sections have one: equal serials mean the same instrument
// even if the names differ. Names are compared only when a serial is missing, and sections with
// nothing in common to compare count as the same.
bool TaggedLayoutReader::Identity::differsFrom(const Identity& other) const
{
    if (!serial.isEmpty() && !other.serial.isEmpty())
        return serial != other.serial;
    return !instrument.isEmpty() && !other.instrument.isEmpty() && instrument != other.instrument;
}

bool TaggedLayoutReader::readSectionHeader(Identity* identity)
{
    TextLineReader* reader = m_context->reader;
    if (reader->atEnd())
        return false;
    // The line right below the tag is taken as the CFMT line. The delimiter is handed over for
    // change too, so the lines after it are split by what this section states.
    TextRules::readCfmt(TextRules::joinedCells(reader->readLine(), m_context->delimiter), &m_decimalSeparator,
                        &m_context->delimiter);
    bool dataStart = false;
    while (!dataStart && !reader->atEnd()) {
        const QString line = reader->readLine();
        // A quoted name may hold the marker's words; only the line's own marker counts.
        QString unquoted;
        TextRules::splitHeader(line, m_context->delimiter, &unquoted);
        dataStart = unquoted.contains(QLatin1String("#DATA_START"));
        if (!dataStart)
            readIdentity(line, m_context->delimiter, &identity->serial, &identity->instrument);
    }
    // A marker on the last line is no use, as the title row must still follow it.
    return dataStart && !reader->atEnd();
}

bool TaggedLayoutReader::readTitleRow(const Identity& identity, bool* skipSection)
{
    const QString line = TextRules::joinedCells(m_context->reader->readLine(), m_context->delimiter);
    const int lineNumber = m_context->reader->lineNumber();
    const QStringList titles = TextRules::cells(line, m_context->delimiter);
    m_dateColumn = lastContaining(titles, QStringLiteral("Date"));
    m_timeColumn = lastContaining(titles, QStringLiteral("Time"));
    QString problem;
    if (m_dateColumn < 0 || m_timeColumn < 0)
        problem = QStringLiteral(": Could not find 'Date' and 'Time' in header line");
    else
        problem = findColumns(titles);
    // Returning false ends the read for good, later sections included; the rows stored from
    // earlier sections stay.
    if (!problem.isEmpty()) {
        m_context->messages->addLine(lineNumber, problem);
        return false;
    }
    // The first section that names an instrument sets the reference, so a nameless one at the
    // start leaves it open for the next.
    if (m_firstIdentity.isEmpty())
        m_firstIdentity = identity;
    if (identity.differsFrom(m_firstIdentity)) {
        m_context->messages->addLine(
            lineNumber, QStringLiteral(": Section of another instrument (%1), its lines are skipped")
                            .arg(identity.serial.isEmpty() ? identity.instrument : identity.serial));
        *skipSection = true;
        return true;
    }
    // Asked only after the identity check, because accepting may change the store: TdpLayout sets
    // the number of positions there, which another instrument's section must not do.
    const QString refusal = acceptSection();
    if (!refusal.isEmpty()) {
        m_context->messages->addLine(lineNumber, refusal);
        *skipSection = true;
        return true;
    }
    // The date and time columns are added to the layout's own so that the extra columns are built
    // knowing every column already in use.
    QVector<int> named = valueColumns();
    named << m_dateColumn << m_timeColumn;
    m_header.setHeader(titles, lineNumber);
    m_extraColumns.build(titles, named, m_context->messages, lineNumber);
    return true;
}

void TaggedLayoutReader::readDataRow(const QString& line)
{
    const int lineNumber = m_context->reader->lineNumber();
    QDate date;
    QTime time;
    // A refused row leaves before anything is appended; a value without its time stamp would shift
    // all later rows of that series.
    if (!m_context->readDateTimeRow(line, lineNumber, m_header, m_dateColumn, m_timeColumn, &m_fields, &date,
                                    &time))
        return;
    const TextRules::Fields& fields = m_fields;
    storeValues(fields, lineNumber);
    m_context->appendTimeStamp(date, time);
    m_extraColumns.append(
        fields, [this](QStringView field) { return extraValue(field); }, m_context->messages, lineNumber);
}

double TaggedLayoutReader::convert(const TextRules::Fields& fields, int column, int lineNumber)
{
    const QStringView field = fields.at(column);
    const ValueFields::Value value = numberRule() == NumberRule::PointOrSingleComma
                                         ? ValueFields::pointOrSingleComma(field)
                                         : ValueFields::separatorAsPoint(field, m_decimalSeparator);
    return m_context->messages->valueNamingNoNumber(value, lineNumber, column, field);
}

// Returns the value unconverted and adds no message itself; the append in readDataRow() is given
// the messages and the line number for that.
ValueFields::Value TaggedLayoutReader::extraValue(QStringView field) const
{
    return numberRule() == NumberRule::PointOrSingleComma
               ? ValueFields::extraPointOrSingleComma(field)
               : ValueFields::extraSeparatorAsPoint(field, m_decimalSeparator);
}
