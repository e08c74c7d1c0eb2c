// Results of surface operations in the numeric form of the interface the game was written
// for, so that logged codes read the same; and their names for the log.
#pragma once
#include <cstdint>

namespace engine {

inline constexpr int kDdOk = 0;
inline constexpr int kDdErrGeneric = static_cast<int>(0x80004005u);
inline constexpr int kDdErrUnsupported = static_cast<int>(0x80004001u);
inline constexpr int kDdErrOutOfMemory = static_cast<int>(0x8007000Eu);
inline constexpr int kDdErrInvalidParams = static_cast<int>(0x80070057u);
inline constexpr int kDdErrInvalidObject = static_cast<int>(0x88760082u);
inline constexpr int kDdErrNoExclusiveMode = static_cast<int>(0x887600E1u);
inline constexpr int kDdErrOutOfVideoMemory = static_cast<int>(0x8876017Cu);
inline constexpr int kDdErrSurfaceBusy = static_cast<int>(0x887601AEu);
inline constexpr int kDdErrSurfaceLost = static_cast<int>(0x887601C2u);
inline constexpr int kDdErrWrongMode = static_cast<int>(0x8876024Bu);
inline constexpr int kDdErrImplicitlyCreated = static_cast<int>(0x8876024Cu);

/// "DDERR_GENERIC" and the like for the codes above; null for any other code.
const char* DdErrorName(int result);

}  // namespace engine
