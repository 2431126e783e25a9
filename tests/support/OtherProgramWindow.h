#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// The windows another program shows on the test's X display, found by their
// titles (a test that starts the program itself cannot hold its windows).

// A window shown on the display: its whole title and where it stands on the
// screen.
struct ShownWindow {
    QString title;
    QRect rect;
};

// The shown window whose title starts with `titleStart`; no title and a null
// rectangle where no such window is shown.
ShownWindow shownWindowTitled(const QString& titleStart);

// The titles of every window shown on the display, as a failed check
// prints them.
QStringList shownWindowTitles();
