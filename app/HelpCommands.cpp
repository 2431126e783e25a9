#include "HelpCommands.h"

#include "AboutDialog.h"
#include "ManualDialog.h"
#include "Platform.h"

ManualDialog* HelpCommands::showManual(QWidget* parent, ManualDialog* manual)
{
    if (!manual)
        manual = new ManualDialog(parent);
    manual->show();
    manual->raise();
    return manual;
}

QString HelpCommands::changelogPath()
{
    return Platform::instance()->resourceFolder() + "/Changelog.txt";
}

QString HelpCommands::licensePath()
{
    return Platform::instance()->resourceFolder() + "/License.txt";
}

// A missing file or viewer is the desktop's to report, as with any file the
// user opens there.
void HelpCommands::showChangelog()
{
    Platform::instance()->showTextFile(changelogPath());
}

void HelpCommands::showLicense()
{
    Platform::instance()->showTextFile(licensePath());
}

void HelpCommands::showAbout(QWidget* parent)
{
    AboutDialog dialog(parent);
    dialog.exec();
}
