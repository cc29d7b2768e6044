// Fuzz target: NoteLine records (.mc0 files): accepted notes are finite, writable and round-trip.
#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzcheck::fuzzOne(fuzzcheck::checkNoteLines, data, size);
}
