/*
 * Keeps the open warnings as a stack, with s_open at its top and m_outer linking down to the one
 * opened before. The static report() finds its target through s_open: only the top warning is
 * tried, and a report for another file gets a box of its own. Parts keep the order they were
 * reported in until show() or showFailure() has gathered() join them. Warnings must be destroyed
 * in reverse order of creation, since the destructor puts m_outer back on top.
 */
#include "FileLoadWarning.h"

#include "DataContainer.h"
#include "LoadMessages.h"
#include "Prompts.h"

#include <QStringList>

FileLoadWarning* FileLoadWarning::s_open = nullptr;

FileLoadWarning::FileLoadWarning(const QString& dataFileName) : m_outer(s_open), m_fileName(dataFileName)
{
    s_open = this;
}

FileLoadWarning::~FileLoadWarning()
{
    show();
    s_open = m_outer;
}

void FileLoadWarning::report(const LoadMessages& messages, const QString& dataFileName,
                             const QString& sensorName, bool rowRead)
{
    if (messages.isEmpty())
        return;
    if (s_open && !s_open->m_shown && s_open->m_fileName == dataFileName)
        s_open->m_parts.append({sensorName, messages.details(), rowRead});
    else
        messages.show(dataFileName, LoadMessages::linesSummary(rowRead));
}

void FileLoadWarning::show()
{
    if (m_shown || m_parts.isEmpty())
        return;
    // Set before the box opens, so a report arriving while it is up gets its own box instead of
    // joining parts already listed.
    m_shown = true;
    bool rowRead = false;
    const LoadMessages lines = gathered(&rowRead);
    lines.show(m_fileName, LoadMessages::linesSummary(rowRead));
}

void FileLoadWarning::showFailure(const QString& title, const QString& text, const QString& note)
{
    bool rowRead = false;
    // After show() the details stay empty, so nothing is told twice and the text points to no
    // details.
    const QString details = m_shown ? QString() : gathered(&rowRead).details();
    m_shown = true;
    const QString seeDetails =
        details.isEmpty() ? QString()
                          : QLatin1Char('\n') + DataContainer::tr("(see details for more information)");
    Prompts::instance()->warning(title, text + seeDetails + note, details);
}

LoadMessages FileLoadWarning::gathered(bool* rowRead) const
{
    // A sensor's lines need its name only beside another sensor's.
    const bool named = m_parts.size() > 1;
    LoadMessages gathered;
    // One part with a row read is enough to set rowRead, which is never reset here: the caller
    // must start it at false.
    for (const Part& part : qAsConst(m_parts)) {
        *rowRead = *rowRead || part.rowRead;
        if (named)
            gathered.add(
                part.rowRead
                    ? DataContainer::tr("Sensor %1:").arg(part.sensorName)
                    : DataContainer::tr("Sensor %1 (no data line could be read):").arg(part.sensorName));
        for (const QString& line : part.details.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            gathered.add(line);
    }
    return gathered;
}
