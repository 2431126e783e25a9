#include "MainWindow.h"

#include <QLabel>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("Corvane"));
    setWindowIcon(QIcon(":/images/corvane.png"));
    auto* label = new QLabel(tr("Corvane: sap-flow data analysis"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1000, 400);
}

bool MainWindow::openProject(const QString&) { return false; }
