#pragma once

#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Settings.h"

#include <QDateTime>

#include <functional>

// An HFD sensor added to the open files with no data file behind it: its
// three rows of temperature differences at `count` samples `step` seconds
// apart from `start`, the axis value of sample i being `firstSecond` + i *
// `step`, and row r's value at sample i `value(r, i)`. The file owns it.
// Header-only: used by the tests of the pages that draw series by path.
inline void addMemorySensor(const QString& fileName, const QString& name, const QDateTime& start, int count,
                            int step, double firstSecond, const std::function<double(int, int)>& value)
{
    File* file = Files::instance()->add(fileName);
    auto* settings = new Settings;
    settings->sensorKind = SensorKind::Hfd;
    auto* data = new DataContainer;
    data->settings = settings;
    data->numPositions = 3;
    DataContainer::Series rows(3);
    for (int i = 0; i < count; ++i) {
        data->m_dateTimes.append(start.addSecs(qint64(step) * i));
        data->m_secondsTimeLine.append(firstSecond + double(step) * i);
        for (int r = 0; r < 3; ++r)
            rows[r].append(value(r, i));
    }
    data->m_symmetricDegrees = rows;
    file->sensorNames << name;
    file->sensorKinds << SensorKind::Hfd;
    file->sensorSettingsList << settings;
    file->sensorDataList << data;
}
