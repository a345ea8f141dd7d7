// One record read: open a data file of a dictionary by name, seek, read,
// close.
#ifndef VOKADIC_STORE_DATA_FILE_H_
#define VOKADIC_STORE_DATA_FILE_H_

#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// Writes the data directory followed by `name` into `path`, which holds
// kDataPathCapacity bytes. Returns false (and an empty path) if it would
// not fit.
bool BuildDataPath(const Dictionary& dictionary, const char* name, char* path);

// Holds every data file of the data directory open in the dictionary's own
// set, made here, where the platform keeps files (platform::HoldFile); a
// file missing now is opened when first read.
void HoldDataFiles(Dictionary& dictionary);
// Lets the held files go and frees their set.
void ReleaseDataFiles(Dictionary& dictionary);

// Reads `count` bytes at absolute `offset` of the data file `name` into
// `buffer`. Returns the bytes delivered: 0 when the file cannot be opened
// or the offset lies past its end. Nothing is written past what arrived.
int32_t ReadDataFile(const Dictionary& dictionary, const char* name,
                     int32_t offset, void* buffer, int32_t count);

}  // namespace vokadic

#endif  // VOKADIC_STORE_DATA_FILE_H_
