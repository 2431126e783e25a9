// The import dialog of another logger's ".txt" file, on the offscreen
// platform. The input's first line is the settings element as a project
// stores it (<FileNonQeltSettings .../>), the rest the file. The dialog's
// preview is built, then built again with the titles taken the other way;
// it never shows more columns than its cap.
#include "File.h"
#include "FileNonQeltDialog.h"
#include "FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<File> file = FuzzSupport::nonQeltInput(data, size);
    FileNonQeltDialog dialog(nullptr, file.get());
    if (dialog.m_previewTableWidget->columnCount() > FileNonQeltDialog::MaxPreviewColumns)
        std::abort();
    dialog.m_columnTitlesFromFileCheckBox->click();
    if (dialog.m_previewTableWidget->columnCount() > FileNonQeltDialog::MaxPreviewColumns)
        std::abort();
    return 0;
}
