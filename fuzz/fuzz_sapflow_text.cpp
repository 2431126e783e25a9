// A sap-flow text file in any of the instruments' layouts (found by its
// header): read into its sensors and other channels, then every sensor's
// calculation chain.
#include "File.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    File file(FuzzSupport::writeInput(FuzzSupport::bytes(data, size), "input.csv"));
    if (file.load())
        file.calculate();
    return 0;
}
