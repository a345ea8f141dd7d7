// Injected allocation failures, shared by every backend's heap, so tests
// can reach the out-of-memory paths on each platform the same way.
#ifndef VOKADIC_PLATFORM_HEAP_FAULTS_H_
#define VOKADIC_PLATFORM_HEAP_FAULTS_H_

namespace vokadic::platform {

// True when the allocation about to be made is to fail, as arranged by
// InjectHeapFailures; counts the allocation either way.
bool RefuseAllocation();

}  // namespace vokadic::platform

#endif  // VOKADIC_PLATFORM_HEAP_FAULTS_H_
