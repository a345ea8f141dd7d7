/*
 * Encodes a dictionary and writes its files directly over those in an existing folder, stopping at
 * the first failure with the earlier files already replaced.
 */
#include <filesystem>
#include <fstream>

#include "writer/dictionary_writer.h"

namespace vokadic::writer {

bool WriteDataFiles(const DataFileSet& files, const std::string& directory,
                    std::string* error) {
  const std::filesystem::path folder(directory);
  for (size_t i = 0; i < kDataFileCount; ++i) {
    const std::filesystem::path path = folder / kDataFileNames[i];
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(files.files[i].data(), static_cast<std::streamsize>(files.files[i].size()));
    out.close();
    // Tested after close, so a failed open, write or last flush all show here.
    if (!out) {
      *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

bool WriteDictionary(const Dictionary& dictionary, const std::string& directory,
                     std::string* error) {
  DataFileSet files;
  // A failed encoding ends here, before a file is touched.
  return EncodeDictionary(dictionary, &files, error) &&
         WriteDataFiles(files, directory, error);
}

}  // namespace vokadic::writer
