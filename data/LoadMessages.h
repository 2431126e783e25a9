#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The problems a text reader met in single lines, collected while it reads
// and shown together in one "Load data file" warning once it has finished.
class LoadMessages
{
public:
    // "Line " + number + text; the texts start with ": ".
    void addLine(int lineNumber, const QString& text);
    // The same, among the messages of other lines in line order: for a line
    // that could only be judged once the lines after it were read.
    void insertLine(int lineNumber, const QString& text);
    // A message about the whole file, without a line number.
    void add(const QString& text);

    bool isEmpty() const { return m_messages.isEmpty(); }
    const QStringList& messages() const { return m_messages; }

    // The warning box listing every message in its details; nothing when
    // empty. `summary` says what went wrong in the box itself (by default that
    // some data lines could not be processed).
    void show(const QString& dataFileName, const QString& summary = QString()) const;

private:
    QStringList m_messages;
    QVector<int> m_lineNumbers; // of each message; 0 for the whole file
};
