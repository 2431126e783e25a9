#pragma once

#include "Prompts.h"

#include <QList>
#include <QStringList>

// Answers prompts from a script and records every prompt shown. A prompt the
// script did not expect is recorded as unexpected and answered with Cancel (or
// an empty result); so is any prompt shown while a progress is open. A test
// checks `unexpected()` (or uses VERIFY_PROMPTS_DONE).
class ScriptedPrompts : public Prompts
{
public:
    struct Record {
        Kind kind;
        QString title;
        QString text;    // a file dialog's start folder
        QString details; // a file dialog's filter
        Buttons buttons = NoButton;
        Button defaultButton = NoButton;
        // A save-file dialog that asks itself before the chosen file is replaced.
        bool asksBeforeReplacing = false;
    };
    struct Answer {
        Kind kind;
        QString titleContains; // empty matches any title
        Button button = Ok;
        QString text;          // file name, folder, typed text or chosen item
        QStringList texts;     // several file names
        double number = 0;
        bool ok = true;        // false: the user cancelled an input dialog
        QColor colour;
    };

    ScriptedPrompts();  // installs itself
    ~ScriptedPrompts() override; // restores the default answerer

    // Queue answers in the order the prompts are expected.
    ScriptedPrompts& expect(Kind kind, const QString& titleContains = QString(), Button button = Ok);
    ScriptedPrompts& expectFile(Kind kind, const QString& path);
    ScriptedPrompts& expectFiles(const QStringList& paths);
    ScriptedPrompts& expectText(Kind kind, const QString& text, bool ok = true);
    ScriptedPrompts& expectNumber(Kind kind, double number, bool ok = true);
    ScriptedPrompts& expectColour(const QColor& colour);

    const QList<Record>& records() const { return m_records; }
    const QStringList& unexpected() const { return m_unexpected; }
    int pending() const { return m_answers.size(); }
    // The text of all records of one kind, for assertions.
    QStringList texts(Kind kind) const;
    void clear();

    Button critical(const QString& title, const QString& text, const QString& details, Buttons buttons,
                    Button defaultButton) override;
    Button warning(const QString& title, const QString& text, const QString& details, Buttons buttons,
                   Button defaultButton) override;
    Button information(const QString& title, const QString& text, const QString& details, Buttons buttons,
                       Button defaultButton) override;
    Button question(const QString& title, const QString& text, Buttons buttons, Button defaultButton) override;
    // Recorded and answered as an information box, its picture as the details.
    Button notice(const QString& title, const QString& richText, const QString& iconPath) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileNameAskingNothing(const QString& caption, const QString& dir,
                                      const QString& filter) override;
    QString existingFolder(const QString& caption, const QString& dir) override;
    QString text(const QString& title, const QString& label, const QString& value, bool* ok) override;
    int integer(const QString& title, const QString& label, int value, int min, int max, bool* ok) override;
    double number(const QString& title, const QString& label, double value, double min, double max,
                  int decimals, bool* ok) override;
    QString item(const QString& title, const QString& label, const QStringList& items, int current,
                 bool* ok) override;
    QColor colour(const QColor& initial, const QString& title) override;

private:
    // Records the prompt and takes the next answer; false when none matches.
    bool take(Kind kind, const QString& title, const QString& text, const QString& details, Answer* answer,
              Buttons buttons = NoButton, Button defaultButton = NoButton);

    QList<Answer> m_answers;
    QList<Record> m_records;
    QStringList m_unexpected;
};

// Fails the current test when a prompt was unexpected or an answer is left.
#define VERIFY_PROMPTS_DONE(prompts)                                                                          \
    do {                                                                                                      \
        QVERIFY2((prompts).unexpected().isEmpty(), qPrintable((prompts).unexpected().join(" | ")));           \
        QCOMPARE((prompts).pending(), 0);                                                                     \
    } while (0)
