/*
 * Gathers equal titles under one name in order of first appearance; m_names and m_columns grow in
 * step, so index k means the same name in both.
 */
#include "TitleNames.h"

#include "LoadMessages.h"

TitleNames TitleNames::of(const QStringList& titles, const std::function<bool(int)>& skip,
                          const QString& emptyName)
{
    TitleNames given;
    for (int i = 0; i < titles.size(); ++i) {
        if (skip(i))
            continue;
        QString name = titles.at(i).trimmed();
        if (name.isEmpty())
            name = emptyName;
        if (name.isEmpty())
            continue;
        // With no emptyName, the titles " Temp", "" and "Temp" give one name with columns {0, 2}.
        const int k = given.m_names.indexOf(name);
        if (k >= 0) {
            given.m_columns[k].append(i);
            continue;
        }
        given.m_names.append(name);
        given.m_columns.append(QVector<int>{i});
    }
    return given;
}

void TitleNames::report(LoadMessages* messages, int lineNumber) const
{
    for (int k = 0; k < m_names.size(); ++k)
        if (m_columns.at(k).size() > 1)
            messages->addSameTitle(lineNumber, m_names.at(k), m_columns.at(k));
}
