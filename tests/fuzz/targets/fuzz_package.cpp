// Fuzz target: the update package reader, its path checks and the unpacking.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkPackage, data, size);
}
