// Fuzz target: file text decoding: UTF-8, else Windows-1250.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkDecoding, data, size);
}
