// Fuzz target: the quoted/bare field reader of the suite's text files.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkFields, data, size);
}
