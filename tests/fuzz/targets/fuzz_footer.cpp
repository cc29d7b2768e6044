// Fuzz target: Footer.mco, the report program's footer offset.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkFooterOffset, data, size);
}
