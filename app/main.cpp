#include "LocalClock.h"
#include "MainWindow.h"
// Named here so that the program target generates the form MainWindow.h builds on.
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace
{
// The manual viewer's web engine refuses to start as root unless its sandbox
// is switched off, and then ends the whole program. Lab machines and
// containers often run the program as root; the viewer shows only the
// program's own manual and hands every outside link to the desktop browser,
// so the sandbox is given up there rather than the manual. The switch is read
// when the engine starts, so it is set before the application object exists.
void prepareWebEngine()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine shares its GL context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
} // namespace

int main(int argc, char* argv[])
{
    LocalClock::readCopiedZoneAsItself();
    // Plug-ins shipped beside the program: "../../PlugIns" from the executable
    // and "plugins" in its folder. A folder that does not exist is harmless.
    if (argc > 0)
        QCoreApplication::addLibraryPath(
            QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + "/../PlugIns").absolutePath());
    prepareWebEngine();
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + "/plugins");
    Q_INIT_RESOURCE(corvane);
    QCoreApplication::setOrganizationName("Qelt / Brenvik");
    QCoreApplication::setApplicationName("Corvane");
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    app.setStyleSheet("QObject { font: 10pt \"Lucida Grande\"; }");

    MainWindow window;
    window.show();
    const QString project = MainWindow::projectArgument(QCoreApplication::arguments());
    if (!project.isEmpty())
        window.openProject(project);
    return app.exec();
}
