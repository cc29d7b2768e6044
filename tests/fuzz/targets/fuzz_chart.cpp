// Fuzz target: CONTURI.MCO: a chart read whole survives its write-back unchanged.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkChart, data, size);
}
