#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// The windows another program shows on the test's X display, found by their
// titles (a test that starts the program itself cannot hold its windows).

// Where the shown window whose title starts with `titleStart` stands on the
// screen; a null rectangle where no such window is shown.
QRect shownWindowTitled(const QString& titleStart);

// The titles of every window shown on the display, as a failed check
// prints them.
QStringList shownWindowTitles();
