#pragma once

#include "Files.h"
#include "Globals.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

// Copies of the sample projects with lines of a data file marked missing or
// removed, opened as the program opens a project. Header-only: used by the
// tests of missing values.
namespace MarkedSamples
{
// A copy of the sample folder in `folder`; empty on failure.
inline QString copy(const QString& folder)
{
    QDir().mkpath(folder);
    const QDir samples(testDataPath("../../resources/samples"));
    for (const QString& file : samples.entryList(QDir::Files)) {
        QFile::remove(QDir(folder).filePath(file));
        if (!QFile::copy(samples.filePath(file), QDir(folder).filePath(file)))
            return QString();
    }
    return folder;
}

// A copy of the sample folder in which the one line of `data` starting with
// `line` has its fields `fields` (0-based, split by `delimiter`) replaced by
// `markers` in turn; without fields the line is removed. Empty when the line
// is not found exactly once.
inline QString copyMarked(const QString& folder, const QString& data, const QString& line, QChar delimiter,
                          const QList<int>& fields = {}, const QStringList& markers = {})
{
    if (copy(folder).isEmpty())
        return QString();
    QFile file(QDir(folder).filePath(data));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(line.toLatin1()))
            continue;
        if (found >= 0)
            return QString();
        found = i;
    }
    if (found < 0)
        return QString();
    if (fields.isEmpty()) {
        lines.removeAt(found);
    } else {
        QList<QByteArray> cells = lines[found].split(delimiter.toLatin1());
        for (int k = 0; k < fields.size(); ++k)
            cells[fields[k]] = markers[k % markers.size()].toLatin1();
        lines[found] = cells.join(delimiter.toLatin1());
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(lines.join('\n'));
    return folder;
}

// Opens the project `project` of `folder` as the program does, which reads
// every file and runs every sensor's calculations.
inline bool open(const QString& folder, const QString& project)
{
    Files::instance()->init();
    Files::instance()->releaseDropped();
    g_projectFolder = folder;
    g_projectFileName = QDir(folder).filePath(project);
    g_fileDateFormat = "dd/MM/yyyy";
    g_fileTimeFormat = "HH:mm:ss";
    QFile file(g_projectFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ScriptedPrompts prompts;
    return Files::instance()->parse(&file) && !Files::instance()->files.isEmpty();
}
} // namespace MarkedSamples
