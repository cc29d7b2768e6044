// Fuzz target: the printer font offset of DOS.MCO in printed and report fonts.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkPrinterOffset, data, size);
}
