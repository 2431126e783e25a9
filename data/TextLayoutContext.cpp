#include "TextLayoutContext.h"

#include "DataContainer.h"
#include "LocalDateTimeRun.h"
#include "Progress.h"

TextLayoutContext::TextLayoutContext(DataContainer* data, TextLineReader* reader, LoadMessages* messages,
                                     ProgressScope* progress, int lineCount)
    : data(data), reader(reader), messages(messages), lineCount(lineCount), progressStep(lineCount / 100),
      m_progress(progress)
{
}

void TextLayoutContext::appendTimeStamp(const QDate& date, const QTime& time)
{
    const QDateTime dateTime = LocalDateTimeRun::clockReading(date, time);
    appendTimeStamp(dateTime, dateTime.toMSecsSinceEpoch());
}

void TextLayoutContext::appendTimeStamp(const QDateTime& dateTime, qint64 msecs)
{
    const QDate date = dateTime.date();
    if (data->dateTimesAll.isEmpty())
        m_firstMSecs = msecs;
    data->dateTimesAll.append(dateTime);
    data->secondsTimeLineAll.append(double(msecs - m_firstMSecs) / 1000.0);
    if (data->datesAll.isEmpty() || data->datesAll.last() != date)
        data->datesAll.append(date);
}

void TextLayoutContext::setProgress(int value)
{
    if (m_progress)
        (*m_progress)->setValue(value);
}

void TextLayoutContext::advanceProgress(int lineNumber)
{
    if (lineCount < 100 || (progressStep > 0 && lineNumber % progressStep == 0))
        setProgress(lineNumber);
}
