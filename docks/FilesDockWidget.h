#pragma once

#include <QDockWidget>
#include <QStringList>

class Files;
class QTreeWidget;
class QTreeWidgetItem;

// The Files window: the tree of the project's data files and their sensors.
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
    // Root-first selection path of a tree item.
    static QStringList selectionPathOf(const QTreeWidgetItem* item);
    // Sensor kinds of the selected items when every one is a sap-flow sensor
    // of an instrument file; empty otherwise.
    QList<int> selectedSapFlowSensorKinds() const;

    Files* files;
    QTreeWidget* tree;
};
