// The import dialog of another logger's ".txt" file, on the offscreen
// platform. The input's first line is the settings element as a project
// stores it (<FileNonQeltSettings .../>), the rest the file. The dialog's
// preview is built, then built again with the titles taken the other way;
// it never shows more columns than its cap.
#include "File.h"
#include "FileNonQeltDialog.h"
#include "FileNonQeltSettings.h"
#include "FuzzSupport.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray settings, text;
    FuzzSupport::splitFirstLine(FuzzSupport::bytes(data, size), &settings, &text);
    File file(FuzzSupport::writeInput(text, "input.txt"));
    file.fileKind = DataFileKind::NonQelt;
    QBuffer element(&settings);
    element.open(QIODevice::ReadOnly);
    file.nonQeltSettings.parse(&element);
    FileNonQeltDialog dialog(nullptr, &file);
    if (dialog.m_previewTableWidget->columnCount() > FileNonQeltDialog::MaxPreviewColumns)
        std::abort();
    dialog.m_columnTitlesFromFileCheckBox->click();
    if (dialog.m_previewTableWidget->columnCount() > FileNonQeltDialog::MaxPreviewColumns)
        std::abort();
    return 0;
}
