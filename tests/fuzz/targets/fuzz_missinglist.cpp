// Fuzz target: VER_CONTURI.MCO, the missing account list.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkMissingList, data, size);
}
