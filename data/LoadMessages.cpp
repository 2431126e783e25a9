#include "LoadMessages.h"

#include "DataContainer.h"
#include "Prompts.h"

void LoadMessages::addLine(int lineNumber, const QString& text)
{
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
        ++m_unlisted;
        if (at == m_messages.size())
            return;
        // The last line listed makes room for this earlier one.
        int last = m_messages.size() - 1;
        while (m_lineNumbers.at(last) == 0)
            --last;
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

void LoadMessages::add(const QString& text)
{
    m_messages.append(text);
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
    Prompts::instance()->warning(
        DataContainer::tr("Load data file"),
        DataContainer::tr("Problem loading data file\n%1\n%2.").arg(dataFileName, summary), details());
}
