#pragma once

#include "TextRules.h"

#include <QString>
#include <QStringList>
#include <QVector>

class FileNonQeltSettings;

// The delimiter characters another logger's import settings choose, split
// at once: the same cells as splitting at a character class of them.
class CellSplitter
{
public:
    explicit CellSplitter(const FileNonQeltSettings& s);

    bool isDelimiter(QChar c) const
    {
        return c.unicode() < 128 ? m_ascii[c.unicode()] : m_delimiters.contains(c);
    }

    // The cells of *line as views of it (or of this splitter's text of
    // cells whose doubled quotes were halved), without the quotes that
    // enclose them (TextRules::splitCells).
    void split(QString* line, TextRules::Fields* cells, QVector<bool>* quoted = nullptr) const;
    QStringList split(const QString& line) const;

private:
    QString m_delimiters;
    bool m_ascii[128] = {};
    bool m_usePattern = false;
    mutable QString m_unescaped;
};
