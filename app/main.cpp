#include "MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(corvane);
    QCoreApplication::setOrganizationName("Qelt / Brenvik");
    QCoreApplication::setApplicationName("Corvane");
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    app.setStyleSheet("QObject { font: 10pt \"Lucida Grande\"; }");

    MainWindow window;
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1 && arguments.at(1).contains(".jxw", Qt::CaseInsensitive))
        window.openProject(arguments.at(1));
    return app.exec();
}
