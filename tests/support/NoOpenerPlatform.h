#pragma once

#include "DesktopPlatform.h"

#include <QList>
#include <QUrl>

// A desktop without a program to open text files with: the program's own
// viewer shows them.
class NoOpenerPlatform : public DesktopPlatform
{
public:
    QList<QUrl> asked; // what the desktop's opener was asked to open

protected:
    bool openWithDesktop(const QUrl& url) override
    {
        asked.append(url);
        return false;
    }
};
