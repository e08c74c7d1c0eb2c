// Memory for pictures: pixel rows of surfaces and alpha planes.
#pragma once
#include <cstddef>

namespace engine {

/// A zero-filled block of at least `bytes` bytes, 64-byte aligned; null when out of memory
/// or `bytes` is 0. Blocks of a whole picture come straight from the system: their pages go
/// back the moment the picture is released, and a page never written costs no memory.
void* AllocatePixelMemory(size_t bytes);
/// Frees a block from AllocatePixelMemory; `bytes` must be the size it was asked for. Null
/// does nothing.
void FreePixelMemory(void* block, size_t bytes);

}  // namespace engine
