// Fuzz target: BALANTAF.TMP, the account sheet's balance extract.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkBalanceExtract, data, size);
}
