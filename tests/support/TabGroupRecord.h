#pragma once

// The word of a main window's dock record (QMainWindow::saveState) that says
// which tab of a group of tabbed docks is current, for tests that store a
// record the window could not have written.
#include <QByteArray>
#include <QDataStream>
#include <QList>

// Where the record of a tab group says which tab is current: the one byte
// that differs between the records of the group's first and last tabs ends
// the big-endian 32-bit word the toolkit writes it in.
inline int currentTabAt(const QByteArray& first, const QByteArray& last)
{
    if (first.size() != last.size())
        return -1;
    QList<int> differ;
    for (int i = 0; i < first.size(); ++i)
        if (first.at(i) != last.at(i))
            differ << i;
    return differ.size() == 1 ? differ.first() - 3 : -1;
}

// `record` with the word at `at` saying that the tab at `current` is current.
inline QByteArray withCurrentTab(QByteArray record, int at, qint32 current)
{
    QByteArray word;
    QDataStream stream(&word, QIODevice::WriteOnly);
    stream << current;
    record.replace(at, 4, word);
    return record;
}
