#pragma once

#include <QString>

#include <functional>

class DataContainer;
class Settings;

// What an export needs of the program around it: the remembered export
// folder, the calculation chain to run on the exported pair before reading
// it, and what to do once a written file joined the project.
struct ExportContext {
    // The folder every export dialog proposes; follows the last chosen file.
    QString* exportFolder = nullptr;
    // Extracts the current period again and reruns the sensor kind's chain.
    std::function<void(Settings*, DataContainer*)> recalculate;
    // A reloaded file is in the project: show it, select it, mark the project modified.
    std::function<void(const QString& path)> fileAdded;
};
