#pragma once

#include "DataContainer.h"
#include "Settings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// One sensor's Settings and DataContainer over a data file written into a
// temporary folder, as File::load would set them up. Header-only: only the
// tests of the data library include it.
class StoreFixture
{
public:
    explicit StoreFixture(int sensorKind = 1, const QString& sensorName = QString())
    {
        settings.sensorKind = sensorKind;
        settings.sensorName = sensorName;
        data.settings = &settings;
    }

    // Writes the bytes as they are (the readers decode each line as
    // TextEncoding says).
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    bool load(const QString& name, const QByteArray& content)
    {
        settings.dataFileName = write(name, content);
        return data.load();
    }

    bool loadPath(const QString& path)
    {
        settings.dataFileName = path;
        return data.load();
    }

    QTemporaryDir dir;
    Settings settings;
    DataContainer data;
};
