// Where pictures come from: the game's resource reader (an archive slot) or a plain file.
// The resource locator belongs to the game layer, so it reaches the engine as a hook that
// the application installs at start-up.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The whole resource `name` (CP932) from archive `slot`, or nothing when it is absent.
using ResourceReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name, int slot)>;

/// Pass as the slot to read a plain file from the image base directory instead.
inline constexpr int kPlainFile = -1;
/// The slot of every image load that names none.
inline constexpr int kImageSlot = 1;

/// Installs the process-wide reader (an empty function removes it).
void SetResourceReader(ResourceReader reader);
/// The installed reader; empty until the application sets one.
const ResourceReader& GetResourceReader();

/// The folder plain files are read from (the game folder); the working directory by default.
void SetImageBaseDirectory(std::filesystem::path dir);
const std::filesystem::path& GetImageBaseDirectory();

/// A CP932 file name as a path on disk: '\' becomes '/', the text becomes UTF-8.
std::filesystem::path DiskPathOf(const std::string& cp932_name);

}  // namespace engine
