// vokadic.exe: the console host for Windows. It loads vokadic.dll from its
// own folder and answers one request from the command line, or one per
// line of standard input, in UTF-8, as the Linux host does.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "windows/answer_text.h"
#include "windows/code_page.h"
#include "windows/console_arguments.h"
#include "windows/console_output.h"
#include "windows/console_report.h"
#include "windows/engine_module.h"
#include "windows/engine_request.h"

namespace {

using namespace vokadic::windows;

// Exit statuses, as the Linux host has them.
constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kTrouble = 2;
constexpr int kCannotWrite = 3;

// What a batch answer ends with: a line that no answer holds.
constexpr char kAnswerEnd[] = "\f\n";

std::vector<std::string> Utf8Arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

bool Complain(const std::string& message) {
  return WriteUtf8(Stream::kError, "vokadic: " + message + "\n");
}

struct Outcome {
  int status = kNotFound;
  bool written = true;
};

Outcome AnswerOne(SearchFunction search, const ConsoleArguments& a, const std::string& text) {
  Outcome outcome;
  if (text.empty()) return outcome;
  std::string source;
  if (!Gb2312FromWide(WideFromUtf8(text), &source) || !IsGb2312(source)) {
    Complain("cannot look up \"" + text + "\": it has a character with no GB2312 form");
    outcome.status = kTrouble;
    return outcome;
  }
  if (source.size() > kMaxSourceBytes) {
    Complain("cannot look up \"" + text + "\": longer than the engine reads");
    outcome.status = kTrouble;
    return outcome;
  }
  const EngineAnswer answer = AskEngine(search, a.mode, a.options, source);
  const std::string utf8 = AnswerUtf8(answer);
  outcome.written = WriteUtf8(Stream::kOutput, ConsoleReport(a.mode, a.options, text, answer.found, utf8));
  outcome.status = answer.found ? kFound : kNotFound;
  return outcome;
}

int RunBatch(SearchFunction search, const ConsoleArguments& a) {
  int status = kNotFound;
  std::string line;
  for (size_t number = 1; ReadLineUtf8(&line); ++number) {
    const Outcome outcome = AnswerOne(search, a, Trimmed(line));
    if (!outcome.written || !WriteUtf8(Stream::kOutput, kAnswerEnd)) return kCannotWrite;
    if (outcome.status == kFound) status = kFound;
    if (outcome.status == kTrouble) Complain("line " + std::to_string(number) + " not looked up");
  }
  return status;
}

}  // namespace

int main() {
  ConsoleArguments a;
  std::string error;
  if (!ParseConsoleArguments(Utf8Arguments(), &a, &error)) {
    Complain(error);
    WriteUtf8(Stream::kError, kConsoleUsage);
    return kTrouble;
  }
  if (a.help) return WriteUtf8(Stream::kOutput, kConsoleUsage) ? kFound : kCannotWrite;
  if (a.version) {
    return WriteUtf8(Stream::kOutput, "vokadic " VOKADIC_VERSION " (Windows)\n") ? kFound : kCannotWrite;
  }
  const SearchFunction search = LoadEngineBesideProgram(&error);
  if (search == nullptr) {
    Complain(error);
    return kTrouble;
  }
  if (a.batch) return RunBatch(search, a);
  const Outcome outcome = AnswerOne(search, a, a.text);
  return outcome.written ? outcome.status : kCannotWrite;
}
