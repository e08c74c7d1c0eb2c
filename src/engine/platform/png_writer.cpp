// PNG files of frames, through libpng's simplified API.
#include "engine/platform/png_writer.h"

#include <png.h>

#include <cstring>

#include "base/log.h"

namespace platform {

// Output rows are packed without padding whatever the source pitch: at width 800, row 2 starts at
// byte 2 * 800 * 3 = 4800. That is the layout WritePngRgb takes and ReadPngRgb returns, so the
// buffers compare byte for byte.
std::vector<uint8_t> ToRgb(const uint8_t* pixels, int pitch, int width, int height, PixelFormat format) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    const int bpp = BytesPerPixel(format);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<ptrdiff_t>(y) * pitch;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, src += bpp, dst += 3) ReadRgb(format, src, dst[0], dst[1], dst[2]);
    }
    return rgb;
}

bool WritePngRgb(const std::filesystem::path& file, const uint8_t* rgb, int width, int height) {
    png_image image;
    // libpng's simplified API needs the structure zeroed, with its version set, before its first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb, width * 3, nullptr)) {
        LOG_ERROR("png", "cannot write %s: %s", file.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPngRgb(const std::filesystem::path& file, std::vector<uint8_t>& rgb, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    // Set between the two read steps: libpng then converts palette, grey or 16-bit files to 8-bit
    // RGB, and PNG_IMAGE_SIZE counts three bytes per pixel. If the second step fails, width,
    // height and rgb have already been overwritten, so they mean something only after true.
    image.format = PNG_FORMAT_RGB;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace platform
