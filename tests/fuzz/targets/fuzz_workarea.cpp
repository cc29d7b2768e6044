// Fuzz target: BALANTA.<month> work-area balance files.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkWorkAreaBalance, data, size);
}
