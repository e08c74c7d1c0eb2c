// Shared pieces of the backends.
#include "engine/platform/backend.h"

namespace platform {

int DefaultAnswer(uint32_t flags) {
    switch (flags & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDNO;
    default: return IDOK;
    }
}

}  // namespace platform
