// Fuzz target: C_salvari.txt, the folders of the daily copies.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkCopyFolders, data, size);
}
