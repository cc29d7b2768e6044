// Fuzz target: cont_tot.mco imported into the totalling accounts.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkTotallingList, data, size);
}
