#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class LoadMessages;

// The names a title row gives its columns: a title without the blanks around
// it. A name given by several columns is read from the first of them, and
// the title row says so once for the name.
class TitleNames
{
public:
    // The names of `titles` but those of the columns `skip` passes over; an
    // empty title gives `emptyName`, and no name where that is empty.
    static TitleNames of(const QStringList& titles, const std::function<bool(int)>& skip,
                         const QString& emptyName = QString());

    int size() const { return m_names.size(); }
    const QString& name(int k) const { return m_names.at(k); }
    // The column the name is read from.
    int column(int k) const { return m_columns.at(k).first(); }
    // Names each name given twice or more, with its columns, as line `lineNumber`'s.
    void report(LoadMessages* messages, int lineNumber) const;

private:
    QStringList m_names;
    QVector<QVector<int>> m_columns; // per name: the columns that give it
};
