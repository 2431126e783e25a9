// A ".bin" raw-temperature file: read into its sensors, then every sensor's
// calculation chain.
#include "File.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    File file(FuzzSupport::writeInput(FuzzSupport::bytes(data, size), "input.bin"));
    if (file.load())
        file.calculate();
    return 0;
}
