#pragma once

#include "File.h"
#include "Files.h"
#include "SensorFixture.h"

// A data file of the project holding a fixture's sensor, so that the series
// lookup (Quick view, Visualise) finds it by path. The sensor stays the
// fixture's: the file lets go of it before it is removed. Header-only.
class FixtureFile
{
public:
    FixtureFile(const QString& fileName, SensorFixture* sensor) : m_fileName(fileName)
    {
        m_file = Files::instance()->add(fileName);
        m_file->sensorNames << sensor->settings.sensorName;
        m_file->sensorKinds << sensor->settings.sensorKind;
        m_file->sensorSettingsList << &sensor->settings;
        m_file->sensorDataList << &sensor->data;
    }
    ~FixtureFile()
    {
        m_file->sensorSettingsList.clear();
        m_file->sensorDataList.clear();
        Files::instance()->remove(m_fileName);
    }
    FixtureFile(const FixtureFile&) = delete;
    FixtureFile& operator=(const FixtureFile&) = delete;

private:
    QString m_fileName;
    File* m_file;
};
