// One pass over a dictionary's twelve files: every table, pointer,
// directory record, phrase link and text is checked against the format and
// read back into entries. vokadic-check prints the problems and counts;
// vokadic-dump writes the entries out as source.
#ifndef VOKADIC_TOOLS_AUDIT_AUDIT_H_
#define VOKADIC_TOOLS_AUDIT_AUDIT_H_

#include <cstdint>

#include "audit/data_files.h"
#include "audit/problems.h"
#include "writer/dictionary_writer.h"

namespace vokadic::audit {

struct TableCounts {
  int64_t words = 0;
  int64_t phrases = 0;
  int64_t chinese = 0;
  int64_t links = 0;
};

struct Audit {
  Problems problems;
  // Entries of the tables whose group tables could be read.
  TableCounts counts;
  // The entries read back, GB2312 as stored, each table in ordinal order
  // and each word's links in the order the file holds them. Complete only
  // when there is no error.
  writer::Dictionary dictionary;
};

// Checks:
//  - that each of the twelve files is there;
//  - the group tables (see ReadTableGroups), and that the entries of each
//    group ascend byte by byte, are well-formed keys, and hold no NUL;
//  - that each pointer file holds one record per entry, whose directory
//    record (and, for a word, its links) lies inside the directory file;
//  - that each directory record's text lies inside its text file;
//  - that each link points at the start of a phrase entry whose length and
//    first and last bytes are the link's;
// and warns of texts that are not GB2312 or hold a NUL, links whose word
// does not stand at the link's offset, and bytes that are never read.
Audit AuditDictionary(const DataFiles& files);

}  // namespace vokadic::audit

#endif  // VOKADIC_TOOLS_AUDIT_AUDIT_H_
