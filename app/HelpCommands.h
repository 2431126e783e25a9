#pragma once

#include <QString>

class ManualDialog;
class QWidget;

// What the Help menu's commands do, so that the main window's slots are one
// line each: the manual viewer (one window, made on first use), the change
// log and licence shown by the desktop, and the About box.
class HelpCommands
{
public:
    // Shows `manual`, or a new manual window with `parent` when it is null;
    // returns the window shown, which the caller keeps for the next call.
    static ManualDialog* showManual(QWidget* parent, ManualDialog* manual);
    // The change log and the licence text of the resource folder.
    static QString changelogPath();
    static QString licensePath();
    static void showChangelog();
    static void showLicense();
    // Runs the About box modally.
    static void showAbout(QWidget* parent);
};
