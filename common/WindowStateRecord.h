#pragma once

#include <QByteArray>

// The main window's record of its docks and toolbars, as the settings file
// keeps it (QMainWindow::saveState). The toolkit trusts that record: a dock
// area, a count or a nesting it never writes makes it write or recurse where
// it should not, and the program would crash at every start until the file
// were deleted. A record is handed back to the toolkit only when it holds
// what the toolkit writes: every marker, area and orientation known, counts,
// sizes and nesting held to what a window of a few docks can have.
class WindowStateRecord
{
public:
    // True when `record` is one the window wrote with `version`.
    static bool isSound(const QByteArray& record, int version);
};
