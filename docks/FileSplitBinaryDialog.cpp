/*
 * Asks for a part size and has a BinaryFileSplitter cut the file given by path. The constructor
 * shows the file's size and proposes a part size; OK runs split(), which reports progress, turns
 * the splitter's status into a message and closes the dialog. The dialog is accepted when the file
 * was split or needed no splitting, and rejected after a failure.
 */
#include "FileSplitBinaryDialog.h"

#include "BinaryFileSplitter.h"
#include "Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

// For a missing file the size and the proposal are left as the form has them. The buttons are
// already connected by then, so OK still works and split() reports the outcome.
FileSplitBinaryDialog::FileSplitBinaryDialog(QWidget* parent, QString path) : QDialog(parent), m_path(path)
{
    setupUi(this);
    connect(m_dialogButtonBox, &QDialogButtonBox::accepted, this, &FileSplitBinaryDialog::split);
    connect(m_dialogButtonBox, &QDialogButtonBox::rejected, this, &FileSplitBinaryDialog::reject);
    const QFileInfo info(path);
    if (!info.exists())
        return;
    // Integer division counts whole units only: 9.9 units give 9 and a proposal of 1, while 10.2
    // give 10 and a proposal of 10.
    const qint64 units = info.size() / BinaryFileSplitter::Unit;
    // Two decimals, below 1 MB too: a whole number would show a 1.9 MB file
    // as 1, which splitting in parts of 1 then cuts in two.
    m_totalSizelineEdit->setText(QLocale().toString(double(info.size()) / BinaryFileSplitter::Unit, 'f', 2));
    m_partSizeSpinBox->setValue(units >= 10 ? 10 : 1);
}

void FileSplitBinaryDialog::split()
{
    const QString title = tr("Split binary file");
    Prompts* prompts = Prompts::instance();
    BinaryFileSplitter splitter(m_path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BinaryFileSplitter::Status status =
        splitter.split(m_partSizeSpinBox->value(), [this](int part, int parts) {
            m_progressBar->setRange(0, parts);
            m_progressBar->setValue(part);
            // Lets the bar repaint between parts.
            QApplication::processEvents();
        });
    // Restored before the switch, so that no message box appears under the wait cursor, whatever
    // the status.
    QApplication::restoreOverrideCursor();
    switch (status) {
    case BinaryFileSplitter::Status::Done:
        // The last cut may reach the end of the file before the planned last part.
        m_progressBar->setValue(m_progressBar->maximum());
        // The count is that of the parts really written, which can be lower than the planned
        // number the progress bar was given.
        prompts->information(title, tr("File was split successfully into %n parts. \n"
                                       "The parts can now be loaded individually.",
                                       nullptr, splitter.partsWritten()));
        accept();
        return;
    case BinaryFileSplitter::Status::NotNeeded:
        prompts->information(title,
                             tr("File was not split because the file size is smaller than the part size."));
        // Nothing was written, yet this counts as success for the caller, since the file already
        // fits in one part.
        accept();
        return;
    case BinaryFileSplitter::Status::Missing:
        prompts->critical(title, tr("Binary file does not exist."));
        break;
    case BinaryFileSplitter::Status::Unopenable:
        prompts->critical(title, tr("Unable to open binary file."));
        break;
    case BinaryFileSplitter::Status::ReadFailed:
        prompts->critical(title, tr("Unable to read binary file."),
                          splitter.failedPath() + "\n" + splitter.errorString());
        break;
    case BinaryFileSplitter::Status::Invalid:
        prompts->critical(title, tr("Unsupported or invalid binary file."));
        break;
    case BinaryFileSplitter::Status::SeekFailed:
        prompts->critical(title, tr("Unable to set the file position."));
        break;
    case BinaryFileSplitter::Status::OutputFailed:
        prompts->critical(title, tr("Unable to create or open an output file."),
                          splitter.failedPath() + "\n" + splitter.errorString());
        break;
    case BinaryFileSplitter::Status::WriteFailed:
        prompts->critical(
            title, tr("Cannot write file: \n\"%1\"\n%2.").arg(splitter.failedPath(), splitter.errorString()));
        break;
    }
    // Reached by each failure case through its break; the two successful cases have returned
    // before.
    reject();
}
