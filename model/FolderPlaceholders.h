#pragma once

#include <QString>

// The folder placeholders of stored paths: the project folder becomes
// "$(PROJECTFOLDER)" and then the documents folder "$(DOCUMENTSFOLDER)".
// A folder is replaced only where it stands whole (at the start of the text
// or after the "@" of a joined path, and followed by a separator, "@" or the
// end), never inside a longer folder name such as a sibling "/data2".
class FolderPlaceholders
{
public:
    static QString collapse(const QString& path, const QString& folder, const QString& placeholder);
    // Project folder first, then the documents folder (g_projectFolder, g_documentsFolder).
    static QString toStored(const QString& path);
    // Expands the placeholders in the same order.
    static QString fromStored(const QString& path);
    static QString documentsToStored(const QString& path);
    static QString documentsFromStored(const QString& path);
};
