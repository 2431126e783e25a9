// Another logger's ".txt" file with its import settings. The input's first
// line is the settings element as a project stores it
// (<FileNonQeltSettings .../>), the rest the file.
#include "File.h"
#include "FileNonQeltSettings.h"
#include "FuzzSupport.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray settings, text;
    FuzzSupport::splitFirstLine(FuzzSupport::bytes(data, size), &settings, &text);
    File file(FuzzSupport::writeInput(text, "input.txt"));
    file.fileKind = DataFileKind::NonQelt;
    QBuffer element(&settings);
    element.open(QIODevice::ReadOnly);
    file.nonQeltSettings.parse(&element);
    file.nonQeltLoadPreview();
    file.loadNonQelt();
    return 0;
}
