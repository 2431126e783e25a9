#pragma once

#include <QString>

// The texts that set one comma-separated export apart from the others: the
// file-name infix, the titles of its dialogs and how the sensor's name enters
// the proposed file name.
struct ExportWords {
    enum NameRule {
        StoredName,        // the sensor name as stored, even when empty
        NameOrPlaceholder, // "UnknownSensor" for an empty name
    };

    QString infix;         // "_Signals_"
    QString dialogTitle;   // "Export signals as"
    QString progressLabel; // "Export progress"
    QString progressTitle; // "Exporting signals"
    QString boxTitle;      // "Export signals"
    NameRule nameRule = StoredName;
};
