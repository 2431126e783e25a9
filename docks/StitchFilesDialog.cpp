/*
 * Lets the user build an ordered list of input files and name an output, then hands both to a
 * FileStitcher and reports how it went. The list widget is the only store of the inputs: its row
 * order is the order passed on, and its first row also decides the suffix of the output name. Each
 * change to the list ends in updateButtons(), which derives the state of the move buttons from the
 * row count and the current row. Both file prompts share and update lastFolder.
 */
#include "StitchFilesDialog.h"

#include "FileStitcher.h"
#include "Globals.h"
#include "Prompts.h"

#include <QApplication>
#include <QFileInfo>

StitchFilesDialog::StitchFilesDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The cautions wrap: with larger system fonts they need more height than
    // the form gives, and a squeezed label would hide the second one.
    const int w = qMax(width(), minimumSizeHint().width());
    // Taking the larger of the two sizes means the dialog can grow here but never shrink below the
    // form's own size.
    if (layout()->hasHeightForWidth())
        resize(w, qMax(height(), layout()->totalHeightForWidth(w)));
    lastFolder = g_documentsFolder + "/Corvane";
    // Activation and a plain click lead to the same slot. Where one click raises both signals the
    // slot runs twice, which does no harm because it only recomputes button states.
    connect(m_inputFilesListWidget, &QListWidget::itemActivated, this,
            &StitchFilesDialog::inputFilesListWidgetItemActivated);
    connect(m_inputFilesListWidget, &QListWidget::itemClicked, this,
            &StitchFilesDialog::inputFilesListWidgetItemActivated);
    connect(m_addInputFilePushButton, &QPushButton::clicked, this,
            &StitchFilesDialog::addInputFilePushButtonClicked);
    connect(m_removeInputFilePushButton, &QPushButton::clicked, this,
            &StitchFilesDialog::removeInputFilePushButtonClicked);
    connect(m_moveInputFileUpPushButton, &QPushButton::clicked, this,
            &StitchFilesDialog::moveInputFileUpPushButtonClicked);
    connect(m_moveInputFileDownPushButton, &QPushButton::clicked, this,
            &StitchFilesDialog::moveInputFileDownPushButtonClicked);
    connect(m_selectOutputFilePushButton, &QPushButton::clicked, this,
            &StitchFilesDialog::selectOutputFilePushButtonClicked);
    connect(m_stitchPushButton, &QPushButton::clicked, this, &StitchFilesDialog::stitch);
    connect(m_closePushButton, &QPushButton::clicked, this, &StitchFilesDialog::accept);
}

QStringList StitchFilesDialog::inputFiles() const
{
    QStringList files;
    for (int row = 0; row < m_inputFilesListWidget->count(); ++row)
        files << m_inputFilesListWidget->item(row)->text();
    return files;
}

void StitchFilesDialog::updateButtons()
{
    // With three entries and row 0 current, only Move down is enabled; on row 2, only Move up.
    // Without a current entry the row is -1 and both are off.
    const int n = m_inputFilesListWidget->count();
    const int r = m_inputFilesListWidget->currentRow();
    // Remove is only switched off here; adding a file is what switches it on again.
    if (n == 0)
        m_removeInputFilePushButton->setEnabled(false);
    m_moveInputFileUpPushButton->setEnabled(n >= 2 && r > 0);
    m_moveInputFileDownPushButton->setEnabled(n >= 2 && r >= 0 && r < n - 1);
}

void StitchFilesDialog::addInputFilePushButtonClicked()
{
    const QString path = Prompts::instance()->openFileName(tr("Add data file"), lastFolder,
                                                           tr("Data files (*.csv *.txt *.bin)"));
    // An empty path means the prompt was cancelled, so the list and lastFolder stay as they are.
    if (path.isEmpty())
        return;
    m_inputFilesListWidget->addItem(path);
    m_removeInputFilePushButton->setEnabled(true);
    // The new entry becomes current before updateButtons() runs, because that reads the current
    // row.
    m_inputFilesListWidget->setCurrentRow(m_inputFilesListWidget->count() - 1);
    updateButtons();
    lastFolder = QFileInfo(path).absolutePath();
}

void StitchFilesDialog::removeInputFilePushButtonClicked()
{
    const int r = m_inputFilesListWidget->currentRow();
    if (r < 0)
        return;
    // takeItem() hands ownership of the item to the caller, so it must be deleted here.
    delete m_inputFilesListWidget->takeItem(r);
    const int n = m_inputFilesListWidget->count();
    // The entry that moves up into the gap becomes current, or the new last one. Removing row 2 of
    // three leaves two, so min(2, 1) selects row 1; an emptied list gets -1.
    m_inputFilesListWidget->setCurrentRow(n == 0 ? -1 : qMin(r, n - 1));
    updateButtons();
}

// The step is -1 for up and 1 for down. A move past either end, or without a current entry, does
// nothing.
void StitchFilesDialog::moveCurrentInputFile(int step)
{
    const int r = m_inputFilesListWidget->currentRow();
    const int to = r + step;
    if (r < 0 || to < 0 || to >= m_inputFilesListWidget->count())
        return;
    // Once the item is taken out, inserting at the target row is right in both directions: moving
    // "a" down in a, b, c leaves b, c, and inserting at 1 gives b, a, c. The list owns the item
    // again after the insert.
    QListWidgetItem* item = m_inputFilesListWidget->takeItem(r);
    m_inputFilesListWidget->insertItem(to, item);
    m_inputFilesListWidget->setCurrentRow(to);
    updateButtons();
}

void StitchFilesDialog::moveInputFileUpPushButtonClicked()
{
    moveCurrentInputFile(-1);
}

void StitchFilesDialog::moveInputFileDownPushButtonClicked()
{
    moveCurrentInputFile(1);
}

void StitchFilesDialog::inputFilesListWidgetItemActivated(QListWidgetItem* item)
{
    Q_UNUSED(item)
    updateButtons();
}

void StitchFilesDialog::selectOutputFilePushButtonClicked()
{
    QString name =
        Prompts::instance()->saveFileName(tr("Select output file"), lastFolder, tr("All files (*)"));
    if (name.isEmpty())
        return;
    // The suffix follows the first input, so with an empty list the name is kept as typed.
    if (m_inputFilesListWidget->count() > 0)
        name = FileStitcher::withSuffix(name, m_inputFilesListWidget->item(0)->text());
    m_outputFileLineEdit->setText(name);
    m_stitchPushButton->setEnabled(true);
    lastFolder = QFileInfo(name).absolutePath();
}

void StitchFilesDialog::stitch()
{
    const QStringList inputs = inputFiles();
    // With no entries there is nothing to join, and no mode to join in.
    if (inputs.isEmpty())
        return;
    const QString title = tr("Stitch data files");
    const QString output = m_outputFileLineEdit->text();
    Prompts* prompts = Prompts::instance();
    FileStitcher stitcher(inputs, output);
    // The callback captures locals by reference, which holds because the stitcher is itself a
    // local and does not outlive them.
    stitcher.inputSkipped = [&](const QString& path, const QString& error) {
        prompts->warning(title,
                         tr("Cannot open input file %1:\n%2\nThis file will be skipped.").arg(path, error));
    };
    setCursor(Qt::WaitCursor);
    const FileStitcher::Status status = stitcher.stitch();
    // The cursor is restored before the outcome is reported, so the messages below do not appear
    // under a wait cursor.
    unsetCursor();
    switch (status) {
    case FileStitcher::Status::OutputIsInput:
        prompts->warning(title, tr("The output file %1 is also one of the input files and would be emptied "
                                   "before it is read. Choose another output file.")
                                    .arg(output));
        break;
    case FileStitcher::Status::OutputUnopened:
        prompts->warning(title, tr("Cannot open output file %1:\n%2").arg(output, stitcher.errorString()));
        break;
    // The output is what was not written; the reason names an input only
    // when the input is what failed.
    case FileStitcher::Status::WriteFailed:
    case FileStitcher::Status::NothingJoined:
    case FileStitcher::Status::InputFailed:
        prompts->warning(title, tr("Cannot write file: \n\"%1\"\n%2.").arg(output, stitcher.errorString()));
        break;
    // Success is silent, and an empty list has already returned above.
    case FileStitcher::Status::Done:
    case FileStitcher::Status::NoInputs:
        break;
    }
}
