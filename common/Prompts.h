#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

// Every modal question the program asks the user goes through this seam, so
// that the numbers and file code never open a window themselves and tests can
// answer from a script. The production answerer is WidgetPrompts.
class Prompts
{
public:
    // Same values as QMessageBox::StandardButton, without needing QtWidgets.
    enum Button {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        Yes = 0x00004000,
        No = 0x00010000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Close = 0x00200000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    enum class Kind { Critical, Warning, Information, Question, OpenFile, OpenFiles, SaveFile, Folder,
                      Text, Integer, Double, Item, Colour };

    virtual ~Prompts();

    virtual Button critical(const QString& title, const QString& text, const QString& details = QString(),
                            Buttons buttons = Ok, Button defaultButton = NoButton) = 0;
    virtual Button warning(const QString& title, const QString& text, const QString& details = QString(),
                           Buttons buttons = Ok, Button defaultButton = NoButton) = 0;
    virtual Button information(const QString& title, const QString& text, const QString& details = QString(),
                               Buttons buttons = Ok, Button defaultButton = NoButton) = 0;
    virtual Button question(const QString& title, const QString& text, Buttons buttons = Buttons(Yes | No),
                            Button defaultButton = NoButton) = 0;
    // A question whose standard buttons carry texts of their own (for example
    // Yes shown as "Load"), with an informative text below the main text.
    // Answerers without such boxes ask question() with both texts.
    virtual Button choice(const QString& title, const QString& text, const QString& informativeText,
                          const QList<QPair<Button, QString>>& buttonTexts, Buttons buttons,
                          Button defaultButton);
    // A message of the program's own with an OK button: rich text beside the
    // picture at `iconPath` (scaled to 64 x 64) in place of a standard icon.
    virtual Button notice(const QString& title, const QString& richText, const QString& iconPath) = 0;

    // File dialogs: an empty result (or list) means the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // A save-file dialog that does not ask itself before a file of the chosen
    // name is replaced: for a command that may write other files than the
    // one named, and asks about the files it writes.
    virtual QString saveFileNameAskingNothing(const QString& caption, const QString& dir,
                                              const QString& filter);
    virtual QString existingFolder(const QString& caption, const QString& dir) = 0;

    // Input dialogs: *ok tells whether the user accepted.
    virtual QString text(const QString& title, const QString& label, const QString& value, bool* ok) = 0;
    virtual int integer(const QString& title, const QString& label, int value, int min, int max, bool* ok) = 0;
    virtual double number(const QString& title, const QString& label, double value, double min, double max,
                          int decimals, bool* ok) = 0;
    virtual QString item(const QString& title, const QString& label, const QStringList& items, int current,
                         bool* ok) = 0;
    virtual QColor colour(const QColor& initial, const QString& title) = 0;

    // The answerer in use; never null (the widget answerer by default).
    static Prompts* instance();
    // Installs another answerer (tests); null restores the default. The caller keeps ownership.
    static void setInstance(Prompts* prompts);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompts::Buttons)
