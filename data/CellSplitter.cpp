/*
 * Cuts a line of text into cells at the delimiter characters that import settings choose. The
 * constructor gathers them and picks between two delimiter tests, and the splitting itself is left
 * to TextRules::splitCells. The resulting views may point into m_unescaped, which the next split
 * on the same object passes on again, so use them before that.
 */
#include "CellSplitter.h"

#include "FileNonQeltSettings.h"

CellSplitter::CellSplitter(const FileNonQeltSettings& s)
{
    if (s.delimiterTab)
        m_delimiters += QLatin1Char('\t');
    if (s.delimiterSemicolon)
        m_delimiters += QLatin1Char(';');
    if (s.delimiterComma)
        m_delimiters += QLatin1Char(',');
    if (s.delimiterSpace)
        m_delimiters += QLatin1Char(' ');
    if (s.delimiterOther)
        m_delimiters += s.delimiterOtherString;
    for (const QChar c : qAsConst(m_delimiters)) {
        if (c.isSurrogate()) // a character class takes the pair as one character
            m_usePattern = true;
        else if (c.unicode() < 128)
            m_ascii[c.unicode()] = true;
    }
}

void CellSplitter::split(QString* line, TextRules::Fields* cells, QVector<bool>* quoted) const
{
    if (!m_usePattern) {
        TextRules::splitCells(
            *line, [this](QStringView text, int at) { return isDelimiter(text[at]) ? 1 : 0; }, cells,
            &m_unescaped, quoted);
        return;
    }
    // A delimiter outside the Basic Multilingual Plane is a pair of
    // surrogates, one character.
    const auto delimiterAt = [this](QStringView text, int at) {
        const QChar c = text[at];
        // Half a pair, such as a high surrogate ending the text, returns 0 here even though
        // m_delimiters may hold that half.
        if (!c.isHighSurrogate() || at + 1 >= text.size())
            return isDelimiter(c) && !c.isSurrogate() ? 1 : 0;
        return m_delimiters.contains(text.mid(at, 2)) ? 2 : 0;
    };
    TextRules::splitCells(*line, delimiterAt, cells, &m_unescaped, quoted);
}

QStringList CellSplitter::split(const QString& line) const
{
    QString text = line;
    TextRules::Fields cells;
    split(&text, &cells);
    QStringList list;
    list.reserve(cells.size());
    // The views point into the local text, so they are copied out before it goes.
    for (QStringView cell : qAsConst(cells))
        list.append(cell.toString());
    return list;
}
