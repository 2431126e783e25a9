#include "LoadMessages.h"

#include "DataContainer.h"
#include "Prompts.h"

void LoadMessages::addLine(int lineNumber, const QString& text)
{
    m_messages.append(QLatin1String("Line ") + QString::number(lineNumber) + text);
    m_lineNumbers.append(lineNumber);
}

void LoadMessages::insertLine(int lineNumber, const QString& text)
{
    int at = m_messages.size();
    while (at > 0 && m_lineNumbers.at(at - 1) > lineNumber)
        --at;
    m_messages.insert(at, QLatin1String("Line ") + QString::number(lineNumber) + text);
    m_lineNumbers.insert(at, lineNumber);
}

void LoadMessages::add(const QString& text)
{
    m_messages.append(text);
    m_lineNumbers.append(0);
}

void LoadMessages::show(const QString& dataFileName, const QString& summary) const
{
    if (m_messages.isEmpty())
        return;
    QString details;
    for (const QString& message : m_messages)
        details += message + QLatin1Char('\n');
    Prompts::instance()->warning(
        DataContainer::tr("Load data file"),
        DataContainer::tr("Problem loading data file\n%1\n%2.")
            .arg(dataFileName, !summary.isEmpty() ? summary
                                                  : DataContainer::tr("Some data lines could not be "
                                                                      "processed\n(see details for more "
                                                                      "information)")),
        details);
}
