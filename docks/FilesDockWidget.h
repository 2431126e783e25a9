#pragma once

#include <QDockWidget>
#include <QStringList>

class File;
class Files;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Files window: the tree of the project's data files, their sensors and
// the series of each sensor, with the labels every stored path is made of.
// A click on an item makes it the selection, stored in Files and reported to
// the main window; the main window makes the matching sensor current.
class FilesDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    FilesDockWidget(QWidget* parent, Files* files);

    // Rebuilds the tree from the data-file list.
    void updateGui();
    // Selects the item of a root-first selection path and reports it as a click would.
    void selectItem(QStringList path);
    void clear();
    int selectedItemCount() const;

    // Tests on a selection of several items, for the batch exports.
    bool areMultipleItemsSapFlowSensors() const;
    bool areMultipleItemsRawTemperaturesSapFlowSensors() const;
    bool areMultipleItemsHFDSapFlowSensors() const;
    bool areMultipleItemsIdenticalSapFlowSensors() const;

public slots:
    void addPushButtonClicked();
    void updatePositionItems();
    void quickViewGraphClosed();
    void preferencesUnitsChanged();

signals:
    void updateVisualizeRequired();
    void saveRequired();
    void noItemSelected();
    void singleItemSelected(QStringList selectionPath);
    void multipleItemsSelected();
    void fileRenamed(QString oldPath, QString newPath);
    void quickViewToggled(bool checked);

private slots:
    void itemClicked();

private:
    // Root-first selection path of a tree item; a file item stands for the
    // full path its tool tip begins with, not for the name it shows.
    static QStringList selectionPathOf(const QTreeWidgetItem* item);
    // Sensor kinds of the selected items when every one is a sap-flow sensor
    // of an instrument file; empty otherwise.
    QList<int> selectedSapFlowSensorKinds() const;
    void addSensorItems(QTreeWidgetItem* fileItem, File* file);

    Files* files;
    QTreeWidget* tree;
    QPushButton* m_addPushButton;
    QPushButton* m_quickViewPushButton;
};
