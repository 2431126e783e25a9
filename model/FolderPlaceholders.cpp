/*
 * Swaps folder names in path text for placeholders and back. Collapsing scans for whole folder
 * matches, while expanding is a plain replacement of every placeholder.
 */
#include "FolderPlaceholders.h"

#include "Globals.h"

namespace
{
const QString ProjectPlaceholder = QStringLiteral("$(PROJECTFOLDER)");
const QString DocumentsPlaceholder = QStringLiteral("$(DOCUMENTSFOLDER)");

bool startsWhole(const QString& text, int at)
{
    return at == 0 || text.at(at - 1) == '@';
}

bool endsWhole(const QString& text, int end)
{
    if (end >= text.size())
        return true;
    const QChar c = text.at(end);
    return c == '/' || c == '\\' || c == '@';
}
} // namespace

QString FolderPlaceholders::collapse(const QString& path, const QString& folder, const QString& placeholder)
{
    // An empty folder matches everywhere without moving the scan forward, so a path starting with
    // a separator would loop forever.
    if (folder.isEmpty())
        return path;
    QString result;
    int from = 0;
    for (;;) {
        const int at = path.indexOf(folder, from);
        if (at < 0)
            break;
        const int end = at + folder.size();
        if (startsWhole(path, at) && endsWhole(path, end)) {
            result += path.mid(from, at - from) + placeholder;
            from = end;
        } else {
            // Copies one character and searches again just after it. With folder "/data",
            // "/data2/x" fails at the "2" and comes out unchanged.
            result += path.mid(from, at + 1 - from);
            from = at + 1;
        }
    }
    return result + path.mid(from);
}

QString FolderPlaceholders::toStored(const QString& path)
{
    // The project folder must go first: if it lies inside the documents folder, replacing the
    // latter would break up its name and it would no longer be found.
    return documentsToStored(collapse(path, g_projectFolder, ProjectPlaceholder));
}

QString FolderPlaceholders::fromStored(const QString& path)
{
    return documentsFromStored(QString(path).replace(ProjectPlaceholder, g_projectFolder));
}

QString FolderPlaceholders::documentsToStored(const QString& path)
{
    return collapse(path, g_documentsFolder, DocumentsPlaceholder);
}

QString FolderPlaceholders::documentsFromStored(const QString& path)
{
    return QString(path).replace(DocumentsPlaceholder, g_documentsFolder);
}
