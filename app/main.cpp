#include "MainWindow.h"
// Named here so that the program target generates the form MainWindow.h builds on.
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    qDebug() << "main";
    // Plug-ins shipped beside the program: "../../PlugIns" from the executable
    // and "plugins" in its folder. A folder that does not exist is harmless.
    if (argc > 0)
        QCoreApplication::addLibraryPath(
            QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + "/../PlugIns").absolutePath());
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
