/*
 * Collects messages in m_messages with each one's line number at the same index in m_lineNumbers,
 * so both lists must change together. Readers add problems while they read, and once a hundred
 * lines are listed further ones only raise m_unlisted. At the end show puts the summary in the
 * warning box and the joined messages in its details.
 */
#include "LoadMessages.h"

#include "DataContainer.h"
#include "Prompts.h"
#include "ReadingFormat.h"
#include "ShownText.h"

namespace
{
// Whether a character shows no mark where it stands: a space character
// other than the plain space, a line or paragraph separator, a control, a
// format character or half of a character left alone.
bool showsNoMark(uint c)
{
    // The plain space is let through because it is readable between quotes, while a no-break space
    // is not told from it by eye. A surrogate reaches this test only when quoted could not join it
    // to its other half.
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
        return c != ' ';
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}
} // namespace

QString LoadMessages::quoted(QStringView text)
{
    const int shown = ShownText::shownLength(text);
    QString quoted;
    // Room for two quotes and the three dots; a character written as its code makes the text grow
    // beyond it.
    quoted.reserve(shown + 5);
    quoted += QLatin1Char('"');
    for (int at = 0; at < shown; ++at) {
        const QChar c = text.at(at);
        // Most rows are printable ASCII.
        if (c.unicode() > ' ' && c.unicode() < 0x7f) {
            quoted += c;
            continue;
        }
        // A pair is taken as one character only when both halves lie within the shown length.
        const bool pair = c.isHighSurrogate() && at + 1 < shown && text.at(at + 1).isLowSurrogate();
        const uint code = pair ? QChar::surrogateToUcs4(c, text.at(at + 1)) : c.unicode();
        // The code is padded to four digits, so a tab becomes <U+0009>; higher codes take as many
        // digits as they need.
        if (showsNoMark(code))
            quoted += QStringLiteral("<U+%1>").arg(code, 4, 16, QLatin1Char('0')).toUpper();
        else
            quoted += text.mid(at, pair ? 2 : 1);
        at += pair ? 1 : 0;
    }
    if (shown < text.size())
        quoted += QLatin1String("...");
    return quoted + QLatin1Char('"');
}

void LoadMessages::addLine(int lineNumber, const QString& text)
{
    // Messages about the whole file do not count here, so they never use up the room for lines.
    if (m_listedLines == MaxListedLines) {
        ++m_unlisted;
        return;
    }
    ++m_listedLines;
    m_messages.append(QLatin1String("Line ") + QString::number(lineNumber) + text);
    m_lineNumbers.append(lineNumber);
}

void LoadMessages::insertLine(int lineNumber, const QString& text)
{
    int at = m_messages.size();
    while (at > 0 && m_lineNumbers.at(at - 1) > lineNumber)
        --at;
    if (m_listedLines == MaxListedLines) {
        // One line drops out of the list either way: this one when it belongs at the end,
        // otherwise the last one listed.
        ++m_unlisted;
        if (at == m_messages.size())
            return;
        // The last line listed makes room for this earlier one.
        int last = m_messages.size() - 1;
        while (m_lineNumbers.at(last) == 0)
            --last;
        // One line leaves and one enters, so m_listedLines stays at its limit.
        m_messages.removeAt(last);
        m_lineNumbers.removeAt(last);
        if (last < at)
            --at;
    } else {
        ++m_listedLines;
    }
    m_messages.insert(at, QLatin1String("Line ") + QString::number(lineNumber) + text);
    m_lineNumbers.insert(at, lineNumber);
}

double LoadMessages::valueNamingNoNumber(const ValueFields::Value& value, int lineNumber, int column,
                                         QStringView cell)
{
    // A file read with the wrong columns holds text in every row: only the
    // lines listed quote it.
    if (value.status == ValueFields::Status::Failed)
        addLine(lineNumber, listsNextLine()
                                ? QStringLiteral(": No number in column %1: %2, read as a missing value")
                                      .arg(column + 1)
                                      .arg(quoted(ReadingFormat::withoutBlanksAround(cell)))
                                : QString());
    // The value goes back whatever its status; a failed one only adds the message.
    return value.value;
}

void LoadMessages::addSameTitle(int lineNumber, const QString& name, const QVector<int>& columns)
{
    QStringList numbers;
    for (const int column : columns)
        numbers.append(QString::number(column + 1));
    // Needs at least two columns, as the last is taken off and the first is still read below.
    // Columns 2, 4 and 7 counted from 0 read "Columns 3, 5 and 8", with only column 3 read.
    const QString last = numbers.takeLast();
    addLine(lineNumber, QStringLiteral(": Columns %1 and %2 have the same name %3, only column %4 is read")
                            .arg(numbers.join(QLatin1String(", ")), last, quoted(name), numbers.first()));
}

void LoadMessages::add(const QString& text)
{
    m_messages.append(text);
    // The 0 keeps the two lists the same length.
    m_lineNumbers.append(0);
}

QString LoadMessages::details() const
{
    QString details;
    for (const QString& message : m_messages)
        details += message + QLatin1Char('\n');
    if (m_unlisted > 0)
        details += (m_unlisted == 1
                        ? DataContainer::tr("1 more line with a problem is not listed.")
                        : DataContainer::tr("%1 more lines with a problem are not listed.").arg(m_unlisted)) +
                   QLatin1Char('\n');
    return details;
}

QString LoadMessages::linesSummary(bool rowRead, const QString& noRowCause)
{
    const QString seeDetails = DataContainer::tr("(see details for more information)");
    // The likely cause is used only when no row was read.
    if (rowRead)
        return DataContainer::tr("Some data lines could not be processed") + QLatin1Char('\n') + seeDetails;
    const QString noRow = DataContainer::tr("No data line could be read");
    return (noRowCause.isEmpty() ? noRow : noRow + QLatin1String(": ") + noRowCause) + QLatin1Char('\n') +
           seeDetails;
}

void LoadMessages::show(const QString& dataFileName, const QString& summary) const
{
    if (m_messages.isEmpty())
        return;
    // Both texts go into one arg call, so a "%2" in the file name is not replaced by the summary.
    Prompts::instance()->warning(
        DataContainer::tr("Load data file"),
        DataContainer::tr("Problem loading data file\n%1\n%2.").arg(dataFileName, summary), details());
}
