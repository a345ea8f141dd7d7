#include "server/dict_connection.h"

#include <unistd.h>

#include <utility>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "server/stream_close.h"

namespace vokadic::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

std::string MsgId(ServerContext* context) {
  // The process does not change; asking for its id is a system call.
  static const std::string process = std::to_string(getpid());
  return "<" + std::to_string(++context->dictSessions) + "." + process + "@" +
         context->dictInfo.host + ">";
}

}  // namespace

DictConnection::DictConnection(tcp::socket socket, ServerContext* context)
    : stream_(std::move(socket)), context_(context), protocol_(&context->dictInfo, MsgId(context)) {}

DictConnection::~DictConnection() {
  // Ids from Add start at 1, so 0 means Start never entered this connection.
  if (id_ != 0) context_->registry->Remove(id_);
}

void DictConnection::Start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
    self->id_ = self->context_->registry->Add(self->weak_from_this());
    // A ShutdownAll that ran before Add missed this connection, so the flag is read after it.
    if (self->context_->stopping) {
      self->stopping_ = true;
      self->Send(ShuttingDown(), true);
      return;
    }
    self->Send(self->protocol_.Banner(), false);
  });
}

void DictConnection::Shutdown() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->stopping_ = true;
    // A connection waiting for a command is told now; one with an answer
    // under way gets it first.
    if (self->reading_) self->stream_.cancel();
  });
}

void DictConnection::Refuse(tcp::socket socket, std::chrono::milliseconds timeout) {
  auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
  auto text = std::make_shared<std::string>(Unavailable());
  stream->expires_after(timeout);
  asio::async_write(*stream, asio::buffer(*text), [stream, text](beast::error_code, size_t) {
    CloseStream(stream.get());
  });
}

void DictConnection::Next() {
  if (closed_) return;
  for (;;) {
    const size_t lineFeed = pending_.find('\n');
    if (lineFeed == std::string::npos) {
      if (discarding_) {
        pending_.clear();
      } else if (pending_.size() >= kMaxCommandLine) {
        // Whatever follows, this line cannot end within the limit.
        pending_.clear();
        discarding_ = true;
        Send(LineTooLong(), false);
        return;
      }
      Read();
      return;
    }
    std::string line = pending_.substr(0, lineFeed);
    pending_.erase(0, lineFeed + 1);
    if (!pending_.empty()) lineStarted_ = Clock::now();
    if (discarding_) {
      discarding_ = false;
      continue;
    }
    if (lineFeed + 1 > kMaxCommandLine) {
      Send(LineTooLong(), false);
      return;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The whole answer from one load of the dictionary: the databases
    // the command names are its, and its engines make the lookups (which
    // keep it while they are under way).
    const std::shared_ptr<const ServedDictionary> served = context_->dictionary->Get();
    DictAction action = protocol_.Handle(line, served->info);
    if (!action.each.empty()) {
      LookUpEachThen(context_->engine, EnginesOf(std::move(served)), stream_.get_executor(), std::move(action.each),
                     [self = shared_from_this(), answer = std::move(action.answerEach)](
                         std::vector<std::optional<text::Reply>> replies) {
                       self->Send(answer(std::move(replies)), false);
                     });
      return;
    }
    if (!action.lookup) {
      Send(std::move(action.reply), action.close);
      return;
    }
    LookUpThen(context_->engine, EnginesOf(std::move(served)), stream_.get_executor(), std::move(*action.lookup),
               [self = shared_from_this(), answer = std::move(action.answer)](
                   std::optional<text::Reply> reply) { self->Send(answer(std::move(reply)), false); });
    return;
  }
}

void DictConnection::Read() {
  const bool midLine = !pending_.empty() || discarding_;
  // The deadline of a begun line stays fixed however slowly its bytes arrive: ten seconds allowed
  // and seven gone leave three.
  stream_.expires_at(midLine ? lineStarted_ + context_->config.requestTimeout
                             : Clock::now() + context_->config.dictIdleTimeout);
  reading_ = true;
  stream_.async_read_some(
      asio::buffer(chunk_), [self = shared_from_this()](beast::error_code error, size_t bytes) {
        self->reading_ = false;
        if (error) {
          if (error == asio::error::operation_aborted && self->stopping_) {
            self->Send(ShuttingDown(), true);
          } else {
            self->Close();
          }
          return;
        }
        if (self->pending_.empty() && !self->discarding_) self->lineStarted_ = Clock::now();
        self->pending_.append(self->chunk_.data(), bytes);
        self->Next();
      });
}

void DictConnection::Send(std::string text, bool close) {
  if (closed_) return;
  auto buffer = std::make_shared<std::string>(std::move(text));
  stream_.expires_after(context_->config.requestTimeout);
  asio::async_write(stream_, asio::buffer(*buffer),
                    [self = shared_from_this(), buffer, close](beast::error_code error, size_t) {
                      if (error) {
                        self->Close();
                      } else if (close) {
                        CloseWhenTaken(&self->stream_, [self] { self->Close(); });
                      } else if (self->stopping_) {
                        self->Send(ShuttingDown(), true);
                      } else {
                        self->Next();
                      }
                    });
}

void DictConnection::Close() {
  if (closed_) return;
  closed_ = true;
  CloseStream(&stream_);
}

}  // namespace vokadic::server
