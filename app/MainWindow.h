#pragma once

#include <QMainWindow>

// The program's single window. For now it only shows itself; the menus,
// docks and module pages join it as they are built.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Opens a project file; false when it could not be read.
    bool openProject(const QString& fileName);
};
