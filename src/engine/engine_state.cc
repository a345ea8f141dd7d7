#include "engine/engine_state.h"

#include "store/data_file.h"

namespace vokadic {

constinit EngineState gEngine = MappedEngineState();

void ResetEngineState() {
  ReleaseDataFiles(gEngine);
  gEngine = MappedEngineState();
}

}  // namespace vokadic
