// One request through an engine: its text converted to GB2312 on the
// network thread that read it, the engine calls alone on the engine's
// thread (that same network thread when it holds the engine), and the
// answer converted back to UTF-8 on the network thread again, so that
// engine threads spend their time in SearchWords only.
#ifndef VOKADIC_TOOLS_SERVER_ENGINE_LOOKUP_H_
#define VOKADIC_TOOLS_SERVER_ENGINE_LOOKUP_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/any_io_executor.hpp>

#include "text/engine/request.h"
#include "server/engine_pool.h"
#include "server/related_page.h"

namespace vokadic::server {

// What one request looks up.
struct Lookup {
  text::Mode mode = text::Mode::kLookup;
  text::Options options;
  std::string text;
  // Which dictionary of the stack to ask; all of them in turn by default.
  size_t dictionary = text::EngineCalls::kEveryDictionary;
  // The related phrases the answer will show, when it shows a page of
  // them: the engine then reads only their glosses (text::RelatedShown);
  // the reply's other phrases come without.
  std::optional<RelatedPage> shown;
};

// The error a lookup answers while the engines' dictionary files are
// damaged under them (EngineSet::Damaged): a file cut short or written in
// place since it was opened. A reload (SIGHUP) opens the folder anew.
inline constexpr char kDamagedDictionary[] =
    "dictionary damaged under the server, reload it (SIGHUP)";
inline bool IsDamaged(const text::Reply& reply) { return reply.error == kDamagedDictionary; }

// Receives the reply, or nothing when the engine calls threw.
using Deliver = std::function<void(std::optional<text::Reply>)>;

// The engines a request's calls are made on, kept while it needs them.
using Engines = std::shared_ptr<const EngineSet>;

// Looks `lookup` up as text::Session::Run does (the phrase that begins in
// the text before the word first, server/phrase_before.h; after a miss,
// the folded text and the word's other readings), without the suggestions,
// every call on `engines` (through `pool`'s threads), and calls `deliver`
// on `executor`, whose io_context is kept running meanwhile. Call it from
// a network thread: text the engine cannot take is answered there at
// once. When the set finds its dictionary damaged once the calls are
// made, the reply is the kDamagedDictionary error instead (logged once
// for each load of the dictionary).
void LookUpThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                Lookup lookup, Deliver deliver);

// LookUpThen without the phrase that may begin before the word
// (server/phrase_before.h): the text looked up as written.
void LookUpAsWrittenThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                         Lookup lookup, Deliver deliver);

// Each of `lookups` as LookUpThen does, one after another, and then
// `deliver` with their replies in order.
using DeliverEach = std::function<void(std::vector<std::optional<text::Reply>>)>;
void LookUpEachThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                    std::vector<Lookup> lookups, DeliverEach deliver);

// The conversions of the calling network thread, which LookUpThen uses.
text::TextConverter& NetworkConverter();

// `work` on one of `engines` as one job on `pool`'s threads, then `then`
// on `executor`, with false when the work threw. `then` must keep
// `engines` alive.
void OnEngineThen(EnginePool* pool, const EngineSet* engines, const boost::asio::any_io_executor& executor,
                  std::function<void(text::EngineCalls&)> work, std::function<void(bool)> then);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_LOOKUP_H_
