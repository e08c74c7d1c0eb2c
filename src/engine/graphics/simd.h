// The process-wide switch between the blitters' vector paths and their plain paths.
#pragma once

namespace engine {

/// Probes the processor (SSE2, which every x86-64 processor has) and stores the result in
/// the flag. Called by every CDIB constructor, with the same result each time, unless a
/// test has forced the flag.
void ProbeSimd();
/// True when the blitters take their vector paths.
bool SimdEnabled();
/// Forces the flag (tests run both paths); ProbeSimd leaves a forced flag alone until
/// `ClearSimdOverride`.
void SetSimdEnabled(bool on);
void ClearSimdOverride();

}  // namespace engine
