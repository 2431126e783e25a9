/*
 * Keeps the log in statics shared by all reporters, so a test can read it after the code under
 * test has deleted its reporter.
 */
#include "RecordingProgress.h"

bool RecordingProgress::s_cancel = false;
int RecordingProgress::s_lastValue = 0;

void RecordingProgress::begin(const QString& label, int, int) { labels().append(label); }

void RecordingProgress::setLabel(const QString& label) { labels().append(label); }

void RecordingProgress::setTitle(const QString& title) { titles().append(title); }

void RecordingProgress::setValue(int value)
{
    // Stored before the hook runs, so a hook that calls lastValue() sees the value it was given.
    s_lastValue = value;
    if (onValue())
        onValue()(value);
}

void RecordingProgress::end() {}

void RecordingProgress::install()
{
    Progress::setFactory([]() -> Progress* { return new RecordingProgress; });
}

void RecordingProgress::uninstall() { Progress::setFactory(nullptr); }

QStringList& RecordingProgress::labels()
{
    // Grows across tests until a caller clears it through the reference.
    static QStringList log;
    return log;
}

QStringList& RecordingProgress::titles()
{
    static QStringList log;
    return log;
}

std::function<void(int)>& RecordingProgress::onValue()
{
    static std::function<void(int)> hook;
    return hook;
}
