// One record read: open a data file by name, seek, read, close.
#ifndef VOKADIC_STORE_DATA_FILE_H_
#define VOKADIC_STORE_DATA_FILE_H_

#include <cstdint>

namespace vokadic {

// Writes the data directory followed by `name` into `path`, which holds
// kDataPathCapacity bytes. Returns false (and an empty path) if it would
// not fit.
bool BuildDataPath(const char* name, char* path);

// Holds every data file of the data directory open where the platform keeps
// files (platform::HoldFile); a file missing now is opened when first read.
void HoldDataFiles();

// Reads `count` bytes at absolute `offset` of the data file `name` into
// `buffer`. Returns the bytes delivered: 0 when the file cannot be opened
// or the offset lies past its end. Nothing is written past what arrived.
int32_t ReadDataFile(const char* name, int32_t offset, void* buffer,
                     int32_t count);

}  // namespace vokadic

#endif  // VOKADIC_STORE_DATA_FILE_H_
