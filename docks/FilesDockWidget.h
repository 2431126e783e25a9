#pragma once

#include "ui_FilesDockWidget.h"

#include <QDockWidget>
#include <QList>
#include <QStringList>
#include <QTimer>

class File;
class Files;
class QCompleter;
class QTreeWidgetItem;

// The Files window: the tree of the project's data files, their sensors and
// the series of each sensor, with the labels every stored path is made of,
// and the commands that add, remove, rename, open, re-import and reorder the
// files. A click, or a key that moves the highlight, makes an item the
// selection, stored in Files and reported to the main window; the main window
// makes the matching sensor current. The form's widgets are members under their object names.
class FilesDockWidget : public QDockWidget, public Ui::FilesDockWidget
{
    Q_OBJECT

public:
    FilesDockWidget(QWidget* parent, Files* files);
    ~FilesDockWidget() override;

    // Rebuilds the tree from the data-file list and re-applies the filter. The
    // selected items stay selected; when the selection comes out different
    // (a renamed file, a column gone) it is reported as a click would be.
    void updateGui();
    void clear();
    // Leaf first, joined by "@", ending in the data file's full path.
    QString itemPath(QTreeWidgetItem* item) const;
    int selectedItemCount() const;

    // Tests on a selection of several items, for the batch exports.
    bool areMultipleItemsSapFlowSensors() const;
    bool areMultipleItemsRawTemperaturesSapFlowSensors() const;
    bool areMultipleItemsHFDSapFlowSensors() const;
    bool areMultipleItemsIdenticalSapFlowSensors() const;

    // Makes the first child of a data file's item current, without selecting it.
    void selectFirstItemOfFile(QString fileName);
    // Selects the item of a root-first selection path and reports it as a click would.
    void selectItem(QStringList path);

public slots:
    void addPushButtonClicked();
    void updatePositionItems();
    void preferencesUnitsChanged();

signals:
    void saveRequired();
    void updateVisualizeRequired();
    void noItemSelected();
    void singleItemSelected(QStringList path);
    void multipleItemsSelected();
    void fileRenamed(QString oldName, QString newName);
    void quickViewToggled(bool checked);

private slots:
    void addFiles(QStringList fileNames);
    void itemSelectionChanged();
    void removePushButtonClicked();
    void renamePushButtonClicked();
    void dataFilePushButtonClicked();
    void settingsPushButtonClicked();
    void upPushButtonClicked();
    void downPushButtonClicked();
    void filterTextEdited(QString text);
    void filterTimeout();
    void filter();
    void filterShowItemParents(QTreeWidgetItem* item);
    void filterShowItemChildren(QTreeWidgetItem* item);
    void quickViewGraphClosed();

private:
    // Adds one chosen path: the binary question, the import settings, reading
    // and calculating. False when the path was passed over.
    bool addFile(const QString& path);
    void addSensorItems(QTreeWidgetItem* fileItem, File* file);
    // The data file item that holds an item (the item itself for a file item).
    static QTreeWidgetItem* fileItemOf(QTreeWidgetItem* item);
    // The full path a file item's tool tip begins with.
    static QString filePathOf(const QTreeWidgetItem* fileItem);
    // The one selected item; null when none or several are selected.
    QTreeWidgetItem* selectedItem() const;
    // The File of the selected item when that is a data file's own item.
    File* selectedFile() const;
    // Root-first selection path of an item: the data file's full path, then the texts below it.
    static QStringList selectionPath(QTreeWidgetItem* item);
    // Selects one item alone, makes it current and reports it as a click would.
    void selectAndReport(QTreeWidgetItem* item);
    // The commands the selection allows.
    void updateButtons();
    // Names and kinds (-1 without settings) of the selected items; false when
    // one of them is not a sap-flow sensor of an instrument file.
    bool sapFlowSensorKinds(QList<int>* kinds, QStringList* names) const;
    void moveSelectedFile(bool up);

    Files* m_files;
    QString m_temperatureUnit;
    QString m_addFilesFolder;
    QList<QTreeWidgetItem*> m_positionItems;
    QTimer m_filterTimer;
    QStringList m_filterHistory;
    QCompleter* m_filterCompleter = nullptr;
};
