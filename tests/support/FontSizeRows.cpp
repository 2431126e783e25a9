/*
 * Pairs stored texts with the size expected: numbers out of range go to the nearer bound, text
 * that is no number to 1.
 */
#include "FontSizeRows.h"

#include <QTest>

void addFontSizeRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << "14" << 14;
    QTest::newRow("smallest") << "1" << 1;
    QTest::newRow("largest") << "99" << 99;
    QTest::newRow("30000") << "30000" << 99;
    // Too large for an int, yet expected at 99, not 1 like unreadable text.
    QTest::newRow("beyond an int") << "99999999999" << 99;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-40" << 1;
    QTest::newRow("not a number") << "large" << 1;
    QTest::newRow("nan") << "nan" << 1;
}
