// PNG decoding of CDIB through libpng, reading from memory.
#include <png.h>

#include <cstring>
#include <vector>

#include "base/log.h"
#include "engine/graphics/dib.h"
#include "engine/graphics/pixel_conversion.h"

namespace engine {
namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Hands out consecutive bytes; a request past the end stops the decode instead of reading
// beyond the buffer.
void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->pos) png_error(png, "the data ends inside the image");
    std::memcpy(out, reader->data + reader->pos, length);
    reader->pos += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    LOG_DEBUG("graphics", "PNG decode stopped: %s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp message) { LOG_DEBUG("graphics", "PNG warning: %s", message); }

// A deflate stream expands at most about 1032 times, so the rows a file can really carry
// are bounded by its size; the header may claim no more than that (plus slack for tiny
// files) before the pixel buffer is allocated.
constexpr unsigned long long kMaxInflateRatio = 1100;
constexpr unsigned long long kInflateSlack = 1 << 16;
constexpr unsigned long long kMaxPixels = 1ULL << 28;

struct PngImage {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<uint8_t>* pixels = nullptr;  // width x height x 4, bytes blue, green, red, alpha
    std::vector<png_bytep>* rows = nullptr;
};

// Everything libpng can abort is called from here. libpng leaves by longjmp on an error,
// which skips destructors, so this frame holds no object that has one: the buffers live
// in the caller and are only resized here.
bool ReadPngImage(png_structp png, png_infop info, size_t input_size, PngImage* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, color_type = 0;
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, nullptr, nullptr, nullptr);
    const unsigned long long raw_row =
        (static_cast<unsigned long long>(width) * png_get_channels(png, info) * static_cast<unsigned>(bit_depth) + 7) /
            8 +
        1;
    if (raw_row * height > kMaxInflateRatio * input_size + kInflateSlack ||
        static_cast<unsigned long long>(width) * height > kMaxPixels) {
        png_error(png, "the header claims more pixels than the data can hold");
    }

    // The transformations, in this order, turn every colour type into 4 bytes per pixel,
    // blue, green, red, alpha; images without alpha get a filler byte of 0.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand(png);
    if (bit_depth > 8) png_set_strip_16(png);
    // Grey with an alpha channel is widened too; left at two bytes per pixel it would be
    // read as four and the picture would come out scrambled.
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((color_type & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

    out->pixels->resize(static_cast<size_t>(width) * height * 4);
    out->rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*out->rows)[y] = out->pixels->data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, out->rows->data());
    out->width = width;
    out->height = height;
    return true;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

}  // namespace

int CDIB::DecodePng(const uint8_t* data, size_t size) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return dib_error::kPngSignature;
    ReadStructs s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (s.png == nullptr) return dib_error::kPngReadStruct;
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) return dib_error::kPngInfoStruct;
    MemoryReader reader{data, size, 0};
    png_set_read_fn(s.png, &reader, ReadFromMemory);

    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    PngImage image;
    image.pixels = &pixels;
    image.rows = &rows;
    if (!ReadPngImage(s.png, s.info, size, &image)) return dib_error::kPngCorrupt;
    rows.clear();

    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    if (!AllocatePixels(width, height) || m_AlphaPlane.Create(width, height) != 0) return dib_error::kMissing;
    for (int y = 0; y < height; ++y) {
        SplitBgraRow(pixels.data() + static_cast<size_t>(y) * width * 4, GetRow(y), m_AlphaPlane.GetRow(y), width);
    }
    m_bHasAlpha = 1;
    m_bCreated = true;
    return 0;
}

}  // namespace engine
