// Another logger's ".txt" file with its import settings. The input's first
// line is the settings element as a project stores it
// (<FileNonQeltSettings .../>), the rest the file.
#include "File.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<File> file = FuzzSupport::nonQeltInput(data, size);
    file->nonQeltLoadPreview();
    file->loadNonQelt();
    return 0;
}
