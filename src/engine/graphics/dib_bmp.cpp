// BMP decoding of CDIB (work in progress).
#include "engine/graphics/dib.h"

namespace engine {
int CDIB::DecodeBmp(const uint8_t*, size_t) { return dib_error::kBadFormat; }
}  // namespace engine
