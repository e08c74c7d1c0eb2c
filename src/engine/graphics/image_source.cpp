// The resource reader hook and the folder of plain image files.
#include "engine/graphics/image_source.h"

#include <utility>

#include "engine/platform/cp932.h"

namespace engine {
namespace {

// The static is built on first use, so the setter works even during another file's static
// initialisation.
ResourceReader& Reader() {
    static ResourceReader reader;
    return reader;
}

std::filesystem::path& BaseDir() {
    static std::filesystem::path dir = ".";
    return dir;
}

}  // namespace

void SetResourceReader(ResourceReader reader) { Reader() = std::move(reader); }

const ResourceReader& GetResourceReader() { return Reader(); }

void SetImageBaseDirectory(std::filesystem::path dir) { BaseDir() = std::move(dir); }

const std::filesystem::path& GetImageBaseDirectory() { return BaseDir(); }

std::filesystem::path DiskPathOf(const std::string& cp932_name) {
    std::string utf8 = platform::Cp932ToUtf8(cp932_name);
    // Replacing after the conversion matters: in CP932 the byte 0x5C can be the second half of a
    // character, while in UTF-8 it is only ever a backslash.
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    return std::filesystem::path(utf8);
}

}  // namespace engine
