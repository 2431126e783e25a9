#pragma once

#include "LocalClock.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The process's local time zone set to `zone` (a TZ name), read as the
// program reads the zone it starts in, while this lives: a test of clock
// changes in several zones, failing or not, leaves the next test in the zone
// its environment pins.
class LocalZone
{
public:
    explicit LocalZone(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
        LocalClock::readCopiedZoneAsItself();
    }
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
