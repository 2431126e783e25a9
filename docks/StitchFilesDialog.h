#pragma once

#include "ui_StitchFilesDialog.h"

#include <QDialog>

class QListWidgetItem;

// The Tools menu's dialog that joins several downloads of one logger into one
// data file: the user orders a list of files, names the output and stitches.
// Text files are joined line by line (every file's header included), ".bin"
// raw-temperature files byte for byte. The dialog stays open after a stitch so
// that the list or the output can be changed and stitched again.
class StitchFilesDialog : public QDialog, public Ui::StitchFilesDialog
{
    Q_OBJECT

public:
    explicit StitchFilesDialog(QWidget* parent);

    // Where both file dialogs open: the folder of the last file chosen.
    QString lastFolder;

public slots:
    // Enables Move up and Move down where the current entry has a neighbour;
    // an empty list disables Remove as well.
    void updateButtons();

private slots:
    void addInputFilePushButtonClicked();
    void removeInputFilePushButtonClicked();
    void moveInputFileUpPushButtonClicked();
    void moveInputFileDownPushButtonClicked();
    void inputFilesListWidgetItemActivated(QListWidgetItem* item);
    void selectOutputFilePushButtonClicked();
    void stitch();

private:
    QStringList inputFiles() const;
    void moveCurrentInputFile(int step);
};
