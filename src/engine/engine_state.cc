#include "engine/engine_state.h"

namespace vokadic {
namespace {

// As mapped: everything zero or absent, both switches on.
constexpr EngineState MappedState() {
  EngineState state{};
  state.scrambleSwitch = 1;
  state.phraseDetectionSwitch = 1;
  return state;
}

}  // namespace

constinit EngineState gEngine = MappedState();

void ResetEngineState() {
  platform::ReleaseFiles();
  gEngine = MappedState();
}

}  // namespace vokadic
