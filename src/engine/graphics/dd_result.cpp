// Names of surface results for the log.
#include "engine/graphics/dd_result.h"

namespace engine {

// Maps a surface result code to its constant's name as a static string that the caller must not
// free, and gives null for kDdOk and codes not listed, so test the pointer before printing it with
// %s.
const char* DdErrorName(int result) {
    switch (result) {
    case kDdErrGeneric: return "DDERR_GENERIC";
    case kDdErrUnsupported: return "DDERR_UNSUPPORTED";
    case kDdErrOutOfMemory: return "DDERR_OUTOFMEMORY";
    case kDdErrInvalidParams: return "DDERR_INVALIDPARAMS";
    case kDdErrInvalidObject: return "DDERR_INVALIDOBJECT";
    case kDdErrNoExclusiveMode: return "DDERR_NOEXCLUSIVEMODE";
    case kDdErrOutOfVideoMemory: return "DDERR_OUTOFVIDEOMEMORY";
    case kDdErrSurfaceBusy: return "DDERR_SURFACEBUSY";
    case kDdErrSurfaceLost: return "DDERR_SURFACELOST";
    case kDdErrWrongMode: return "DDERR_WRONGMODE";
    case kDdErrImplicitlyCreated: return "DDERR_IMPLICITLYCREATED";
    default: return nullptr;
    }
}

}  // namespace engine
