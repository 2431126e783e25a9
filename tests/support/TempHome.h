#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Gives the test process a home and configuration folder of its own, so that
// no test reads or writes the user's settings or documents. Made before the
// application object exists (see CORVANE_TEST_MAIN).
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + "/Documents"; }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};
