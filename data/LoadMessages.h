#pragma once

#include "ShownText.h"
#include "ValueFields.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// The problems a text reader met in single lines, collected while it reads
// and shown together in one "Load data file" warning once it has finished.
// Only the first MaxListedLines lines are kept and listed, then how many more
// there were: a file read with the wrong format refuses every row, and a
// message kept for each would hold more memory than the rows read would.
class LoadMessages
{
public:
    static constexpr int MaxListedLines = 100;

    // "Line " + number + text; the texts start with ": ".
    void addLine(int lineNumber, const QString& text);
    // The same, among the messages of other lines in line order: for a line
    // that could only be judged once the lines after it were read.
    void insertLine(int lineNumber, const QString& text);
    // What `value`, read from `cell` (column `column` of line `lineNumber`,
    // counted from 0), gives the row: a cell that holds no number (text, or
    // a number with blanks or group separators inside) is a missing value,
    // and its line is named.
    double valueNamingNoNumber(const ValueFields::Value& value, int lineNumber, int column, QStringView cell);
    // The title row on line `lineNumber` gives one name, `name`, to the
    // columns `columns` (counted from 0, in order): only the first one's
    // values are read, and the row's line says so once.
    void addSameTitle(int lineNumber, const QString& name, const QVector<int>& columns);
    // A message about the whole file, without a line number.
    void add(const QString& text);

    // A text a line could not be read by, as the line's message quotes it:
    // in double quotes, its first MaxQuoted characters and then "..." where
    // it is longer, every character that shows no mark (a space character
    // other than the plain space, a control such as the tab, a format
    // character such as U+200B or U+FEFF) written as its code, "<U+202F>".
    static QString quoted(QStringView text);
    static constexpr int MaxQuoted = ShownText::MaxShown;

    // Whether the next line's message is listed; one that is not only counts.
    bool listsNextLine() const { return m_listedLines < MaxListedLines; }

    bool isEmpty() const { return m_messages.isEmpty(); }
    // The messages kept, in order.
    const QStringList& messages() const { return m_messages; }
    // Lines with a problem that are not listed.
    int unlisted() const { return m_unlisted; }
    // Every message kept on a line of its own, then a line telling how many
    // more lines had a problem, if any: the warning's details.
    QString details() const;

    // What the warning says of a text file's lines: that some could not be
    // processed or, where not one row was read, that no data line could be,
    // with `noRowCause` where the reader knows the likely one (formats the
    // user gave that do not fit the file).
    static QString linesSummary(bool rowRead, const QString& noRowCause = QString());

    // The warning box listing every message in its details; nothing when
    // empty. `summary` says what went wrong in the box itself.
    void show(const QString& dataFileName, const QString& summary) const;

private:
    QStringList m_messages;
    QVector<int> m_lineNumbers; // of each message; 0 for the whole file
    int m_listedLines = 0;      // messages about a line
    int m_unlisted = 0;
};
