/*
 * Builds fixture paths from the folder in CORVANE_TEST_DATA.
 */
#include "TestMain.h"

QString testDataPath(const QString& name)
{
    // With the variable unset, "a.txt" gives "/a.txt".
    return QString::fromLocal8Bit(qgetenv("CORVANE_TEST_DATA")) + "/" + name;
}
