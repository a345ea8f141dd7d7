// The phrase that begins before the word a lookup is given with the text
// before it (before=): of course, instead of, as well as, as the host
// answers it (text/engine/phrase_candidates.h). Every phrase to ask goes
// to the engines as one job; the answers are converted and checked on the
// network thread, the one furthest back that goes on over the word taken.
#ifndef VOKADIC_TOOLS_SERVER_PHRASE_BEFORE_H_
#define VOKADIC_TOOLS_SERVER_PHRASE_BEFORE_H_

#include <boost/asio/any_io_executor.hpp>

#include "server/engine_lookup.h"
#include "server/engine_pool.h"

namespace vokadic::server {

// Answers `lookup` with that phrase when one is there, its related phrases
// in the dictionary's order of use; else as LookUpAsWrittenThen does (so
// too when the dictionary was damaged under the engines, which that
// path reports). Call it from a network thread, for a lookup that
// text::AsksPhraseBefore.
void LookUpPhraseBeforeThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                            Lookup lookup, Deliver deliver);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_PHRASE_BEFORE_H_
