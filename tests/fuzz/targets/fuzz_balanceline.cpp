// Fuzz target: BalanceLine records and the money texts.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkBalanceLines, data, size);
}
