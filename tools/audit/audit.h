// Checking a dictionary's twelve files against the format: the reader
// (data_files/) reads every table, pointer, directory record, phrase link
// and text back into entries, and the checks here look at each as it goes.
// vokadic-check prints the problems and counts; vokadic-dump writes the
// entries of a dictionary without errors out as source.
#ifndef VOKADIC_TOOLS_AUDIT_AUDIT_H_
#define VOKADIC_TOOLS_AUDIT_AUDIT_H_

#include "data_files/data_files.h"
#include "data_files/dictionary_reader.h"

namespace vokadic::audit {

// The problems found, the entries counted and the entries read back.
using Audit = data_files::DictionaryRead;

// Reads `files` (see ReadDictionary: the files that are missing, the group
// tables, records, texts and links that lie outside their files or point
// nowhere) and checks besides:
//  - that the entries of each group ascend byte by byte, are well-formed
//    keys, and hold no NUL;
//  - that each link's length and first and last bytes are its phrase's;
// and warns of texts that are not GB2312 or hold a NUL, links whose word
// does not stand at the link's offset, and bytes that are never read.
Audit AuditDictionary(const data_files::DataFiles& files);

}  // namespace vokadic::audit

#endif  // VOKADIC_TOOLS_AUDIT_AUDIT_H_
