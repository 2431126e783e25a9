/*
 * Defines the shared strings; the file formats start out the same as the fixed project formats.
 */
#include "Globals.h"

QString g_documentsFolder;
QString g_projectFileName;
QString g_projectFolder;
QString g_fileVersion;
QString g_fileDateFormat = QStringLiteral("dd/MM/yyyy");
QString g_fileTimeFormat = QStringLiteral("HH:mm:ss");

const char* const ProjectDateFormat = "dd/MM/yyyy";
const char* const ProjectTimeFormat = "HH:mm:ss";
