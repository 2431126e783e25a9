/*
 * Turns each prompt into a modal dialog and returns once the user has answered it. Every call
 * first ends open progress dialogs, then takes as parent the visible active window, else a visible
 * main window, else none. Message boxes share one path that widens a box to its title; file, input
 * and colour dialogs go straight to the toolkit's static functions.
 */
#pragma once

#include "Prompts.h"

// Answers prompts with the toolkit's message boxes and dialogs, parented to
// the active window.
class WidgetPrompts : public Prompts
{
public:
    Button critical(const QString& title, const QString& text, const QString& details, Buttons buttons,
                    Button defaultButton) override;
    Button warning(const QString& title, const QString& text, const QString& details, Buttons buttons,
                   Button defaultButton) override;
    Button information(const QString& title, const QString& text, const QString& details, Buttons buttons,
                       Button defaultButton) override;
    Button question(const QString& title, const QString& text, Buttons buttons, Button defaultButton) override;
    // A text for a button not among `buttons` is skipped, as the box has none to rename.
    Button choice(const QString& title, const QString& text, const QString& informativeText,
                  const QList<QPair<Button, QString>>& buttonTexts, Buttons buttons,
                  Button defaultButton) override;
    Button notice(const QString& title, const QString& richText, const QString& iconPath) override;
    // Empty when the user cancels, as with the other file dialogs.
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    // The dialog's overwrite question is turned off, so the name returned may be an existing
    // file's.
    QString saveFileNameAskingNothing(const QString& caption, const QString& dir,
                                      const QString& filter) override;
    QString existingFolder(const QString& caption, const QString& dir) override;
    QString text(const QString& title, const QString& label, const QString& value, bool* ok) override;
    int integer(const QString& title, const QString& label, int value, int min, int max, bool* ok) override;
    double number(const QString& title, const QString& label, double value, double min, double max,
                  int decimals, bool* ok) override;
    // The list is not editable, so an accepted answer is one of `items`.
    QString item(const QString& title, const QString& label, const QStringList& items, int current,
                 bool* ok) override;
    // An invalid colour means the user cancelled.
    QColor colour(const QColor& initial, const QString& title) override;
};
