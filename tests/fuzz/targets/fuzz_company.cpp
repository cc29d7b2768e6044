// Fuzz target: DOS.MCO: the company settings survive a write and a re-read.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkCompany, data, size);
}
