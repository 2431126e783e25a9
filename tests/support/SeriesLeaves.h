#pragma once

#include "File.h"
#include "SeriesPath.h"

#include <QStringList>
#include <QVector>

// The path of every series the Files window offers for one sensor of a file:
// file name, sensor name, group, sub-group where there is one, and leaf.
inline QVector<QStringList> seriesLeafPaths(const File* file, int sensor)
{
    QVector<QStringList> paths;
    const QStringList head = {file->fileName, file->sensorNames[sensor]};
    for (const SeriesGroup& group :
         SeriesPath::groups(file->sensorSettingsList[sensor], file->sensorDataList[sensor])) {
        QStringList subGroups;
        for (const SeriesSubGroup& sub : group.subGroups)
            subGroups << sub.label;
        if (subGroups.isEmpty())
            subGroups << QString();
        for (const QString& sub : subGroups)
            for (const SeriesLeaf& leaf : group.leaves)
                paths << head + QStringList{group.label} + (sub.isEmpty() ? QStringList() : QStringList{sub}) +
                             QStringList{leaf.label};
    }
    return paths;
}
