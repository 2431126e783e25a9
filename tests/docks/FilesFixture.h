#pragma once

#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Settings.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// Data files with sap-flow sensors of chosen kinds in the project's file
// list, without reading anything: positions 0.5 cm apart from 1 cm, so two
// positions read "1.5 cm (inner)" and "0.5 cm (outer)".
namespace FilesFixture
{
inline File* addFile(const QString& path, const QList<QPair<QString, int>>& sensors, int positions = 2,
                     int fileKind = DataFileKind::Instrument)
{
    File* file = Files::instance()->add(path);
    file->fileKind = fileKind;
    for (const auto& sensor : sensors) {
        auto* settings = new Settings;
        settings->sensorKind = sensor.second;
        settings->sensorName = sensor.first;
        settings->thermocoupleDistance = settings->thermocoupleDistanceHrm =
            settings->tdpThermocoupleDistance = 1;
        settings->firstThermocoupleDepth = settings->firstThermocoupleDepthHrm =
            settings->tdpFirstThermocoupleDepth = 0.5;
        auto* data = new DataContainer;
        data->settings = settings;
        data->numPositions = positions;
        file->sensorNames << sensor.first;
        file->sensorKinds << sensor.second;
        file->sensorSettingsList << settings;
        file->sensorDataList << data;
    }
    return file;
}

// Empties the project's file list and frees its files.
inline void clearFiles()
{
    Files::instance()->init();
    Files::instance()->releaseDropped();
    Files::instance()->selectedItemPath.clear();
}

// The tree as indented text, two blanks a level; a file item also shows the
// first line of its tool tip. Hidden items are left out.
inline void dumpItem(QTreeWidgetItem* item, int depth, QStringList* lines)
{
    if (item->isHidden())
        return;
    QString line = QString(2 * depth, ' ') + item->text(0);
    if (depth == 0)
        line += " | " + item->toolTip(0).section('\n', 0, 0);
    lines->append(line);
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(item->child(i), depth + 1, lines);
}

inline QStringList dump(QTreeWidget* tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        dumpItem(tree->topLevelItem(i), 0, &lines);
    return lines;
}

// The item of a root-first list of texts; the first names the file item by its text.
inline QTreeWidgetItem* find(QTreeWidget* tree, const QStringList& texts)
{
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !found; ++i)
        if (tree->topLevelItem(i)->text(0) == texts.first())
            found = tree->topLevelItem(i);
    for (int k = 1; k < texts.size() && found; ++k) {
        QTreeWidgetItem* child = nullptr;
        for (int c = 0; c < found->childCount() && !child; ++c)
            if (found->child(c)->text(0) == texts.at(k))
                child = found->child(c);
        found = child;
    }
    return found;
}
} // namespace FilesFixture
