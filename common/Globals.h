#pragma once

#include <QString>

// Process-wide strings kept by the main window and the project reader.
extern QString g_documentsFolder;  // home folder + "/Documents"
extern QString g_projectFileName;  // path of the current project file, empty when none
extern QString g_projectFolder;    // absolute folder of the project file, no trailing separator
extern QString g_fileVersion;      // "Version" of the project file being read
extern QString g_fileDateFormat;   // "DateFormat" of the project file being read
extern QString g_fileTimeFormat;   // "TimeFormat" of the project file being read

// Projects are always written with these formats (C locale, no month names),
// so that no second is lost and a project opens under any locale. Reading uses
// the formats a file records.
extern const char* const ProjectDateFormat; // "dd/MM/yyyy"
extern const char* const ProjectTimeFormat; // "HH:mm:ss"
