#include "host/presentation.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "host/program_path.h"
#include "text/engine/host_system.h"
#include "text/output/answer.h"

namespace vokadic::host {
namespace {

// UTF-8 characters: a Han character takes two columns.
int DisplayWidth(std::string_view line) {
  constexpr int kWide = 2;
  int width = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;
    width += (byte & 0xF0) == 0xE0 ? kWide : 1;
  }
  return width;
}

}  // namespace

Presentation ChoosePresentation(text::ColourWhen colour, bool noPager,
                                const text::Environment& environment) {
  Presentation presentation;
  const bool terminal = text::StdoutIsTerminal();
  presentation.colour =
      text::UseColour(colour, terminal, environment("NO_COLOR"), environment("TERM"));
  if (noPager || !terminal) return presentation;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return presentation;
  presentation.rows = size.ws_row;
  presentation.columns = size.ws_col;
  const char* pager = environment("PAGER");
  if (pager == nullptr) {
    if (!FindProgram("less", environment("PATH")).empty()) presentation.pager = kDefaultPager;
  } else if (std::string_view(pager) != "" && std::string_view(pager) != "cat") {
    presentation.pager = pager;
  }
  return presentation;
}

int ScreenRows(const std::string& text, int columns) {
  int rows = 0;
  text::ForEachLine(text, [&](std::string_view line) {
    const int width = DisplayWidth(line);
    rows += columns > 0 && width > columns ? (width + columns - 1) / columns : 1;
  });
  return rows;
}

void Present(const Presentation& presentation, const std::string& text) {
  const std::string shown = presentation.colour ? text::Colourize(text) : text;
  if (presentation.pager.empty() || ScreenRows(text, presentation.columns) < presentation.rows) {
    std::fputs(shown.c_str(), stdout);
    return;
  }
  std::fflush(stdout);
  FILE* pager = popen(presentation.pager.c_str(), "w");
  if (pager == nullptr) {
    std::fputs(shown.c_str(), stdout);
    return;
  }
  // A pager quit before the end closes the pipe: that is no error.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  std::fwrite(shown.data(), 1, shown.size(), pager);
  pclose(pager);
  sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace vokadic::host
