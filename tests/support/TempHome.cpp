/*
 * Swaps HOME and XDG_CONFIG_HOME for folders in m_dir, and back on destruction.
 */
#include "TempHome.h"

#include <QDir>

TempHome::TempHome() : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    QDir(m_dir.path()).mkpath("Documents");
    QDir(m_dir.path()).mkpath(".config");
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").toLocal8Bit());
}

TempHome::~TempHome()
{
    // Put back before m_dir, destroyed after this body, removes the folder.
    qputenv("HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}
