// Test-only PNG encoder and reference decoder.
#include "png_fixture.h"

#include <png.h>

#include <cstring>

namespace graphics_test {
namespace {

// Turns rows of raw samples into PNG bytes in memory, and PNG bytes back into 8-bit pixels.
// EncodePng packs the rows to their bit depth and gives libpng pointers into them, while Append
// collects the output in a vector. ReferenceDecode checks the signature, lets ReadRaw fetch the
// stored samples through ReadIn, then works out each pixel itself from depth, palette and
// transparency data. libpng reports errors by longjmp, so both directions set a jump target before
// they write or parse, and both return an empty result after an error.
void Append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Needed although it does nothing: with a null flush callback libpng falls back to its stdio
// flush, which would treat the vector behind the io pointer as a FILE.
void NoFlush(png_structp) {}

int Channels(int color_type) {
    switch (color_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// Packs samples into the row bytes of the depth (big-endian bits and bytes, as PNG stores them).
std::vector<uint8_t> PackRow(const std::vector<uint16_t>& samples, int depth) {
    std::vector<uint8_t> out;
    if (depth == 16) {
        for (uint16_t s : samples) {
            out.push_back(static_cast<uint8_t>(s >> 8));
            out.push_back(static_cast<uint8_t>(s));
        }
        return out;
    }
    // Rounds up to whole bytes and zeroes them, since the loop only ORs bits in and the padding
    // has to stay 0.
    out.assign((samples.size() * depth + 7) / 8, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t bit = i * depth;
        // The first sample takes the highest bits: 1, 2, 3 at depth 2 become 64 + 32 + 12 = 0x6C.
        // A sample must fit its depth, or its upper bits land in the neighbour before it.
        out[bit / 8] |= static_cast<uint8_t>(samples[i] << (8 - depth - bit % 8));
    }
    return out;
}

struct MemoryIn {
    const std::vector<uint8_t>* data;
    size_t pos;
};
void ReadIn(png_structp png, png_bytep out, size_t n) {
    auto* in = static_cast<MemoryIn*>(png_get_io_ptr(png));
    // pos stays at or below the size, so the subtraction cannot wrap. png_error does not return,
    // so a short file skips the copy and ends in ReadRaw's setjmp branch.
    if (n > in->data->size() - in->pos) png_error(png, "short");
    std::memcpy(out, in->data->data() + in->pos, n);
    in->pos += n;
}
void Quiet(png_structp, png_const_charp) {}

// The setjmp frame of the reference reading: only plain pointers live here.
bool ReadRaw(png_structp png, png_infop info, std::vector<uint8_t>* raw, std::vector<png_bytep>* rows, int* depth) {
    // A libpng error in any call below comes back here. The vectors belong to the caller, so the
    // jump skips no destructor, and the caller destroys the structs.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *depth = png_get_bit_depth(png, info);  // before unpacking turns it into 8
    // Gives each sample its own byte without scaling it: a 2-bit 3 stays 3, and to8 in
    // ReferenceDecode stretches it later.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    // Has to follow the two settings above and precede the rowbytes query, which otherwise gives
    // the packed row size and makes the buffer too small.
    png_read_update_info(png, info);
    const size_t rowbytes = png_get_rowbytes(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    raw->resize(rowbytes * h);
    rows->resize(h);
    // These pointers go into raw, so raw must not be resized from here on.
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = raw->data() + y * rowbytes;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<uint8_t>> packed;
    for (const auto& row : spec.rows) packed.push_back(PackRow(row, spec.bit_depth));
    std::vector<png_bytep> rows;
    // rows points into packed, which therefore has to outlive png_write_image.
    for (auto& row : packed) rows.push_back(row.data());
    std::vector<png_color> palette;
    // An incomplete last entry is dropped: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    // The vectors are built before this point, so a jump back here leaves none of them half made.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bit_depth, spec.color_type,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.trns.empty()) {
        if (spec.color_type == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
        } else {
            png_color_16 key{};
            auto sample = [&](size_t i) {
                // Joins two big-endian bytes: 0x01, 0x02 give 0x0102. A grey key needs 2 bytes in
                // trns, an RGB key 6.
                return static_cast<png_uint_16>(spec.trns[2 * i] << 8 | spec.trns[2 * i + 1]);
            };
            if (spec.color_type == PNG_COLOR_TYPE_GRAY) {
                key.gray = sample(0);
            } else {
                key.red = sample(0);
                key.green = sample(1);
                key.blue = sample(2);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    // Runs the Adam7 passes itself when interlacing is set, so it takes full rows either way. It
    // reads spec.height pointers, and each row must hold width times channels samples.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

ReferenceImage ReferenceDecode(const std::vector<uint8_t>& file) {
    ReferenceImage img;
    // The check does not move the read position, so libpng still reads the signature itself from
    // byte 0.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return img;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
    png_infop info = png_create_info_struct(png);
    MemoryIn in{&file, 0};
    png_set_read_fn(png, &in, ReadIn);
    std::vector<uint8_t> raw;
    std::vector<png_bytep> rows;
    int depth = 0;
    if (!ReadRaw(png, info, &raw, &rows, &depth)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return img;
    }
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    const int type = png_get_color_type(png, info);
    const int channels = Channels(type);
    png_colorp plte = nullptr;
    int plte_n = 0;
    png_get_PLTE(png, info, &plte, &plte_n);
    png_bytep trans = nullptr;
    int trans_n = 0;
    png_color_16p key = nullptr;
    // plte, trans and key point into libpng's own structs, so those are destroyed only after the
    // pixel loop.
    const bool has_trns = png_get_tRNS(png, info, &trans, &trans_n, &key) != 0;
    const size_t bytes_per_sample = depth == 16 ? 2 : 1;
    auto sample = [&](const uint8_t* row, int x, int c) -> unsigned {
        const uint8_t* p = row + (static_cast<size_t>(x) * channels + c) * bytes_per_sample;
        return depth == 16 ? (p[0] << 8 | p[1]) : p[0];
    };
    auto to8 = [&](unsigned v) -> uint8_t {
        if (depth == 16) return static_cast<uint8_t>(v >> 8);
        // Maps the largest value to 255 at each low depth: at depth 2, 2 becomes 2 * 255 / 3 =
        // 170.
        if (depth < 8) return static_cast<uint8_t>(v * 255 / ((1u << depth) - 1));
        return static_cast<uint8_t>(v);
    };
    img.width = w;
    img.height = h;
    img.bgra.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            const uint8_t* row = rows[static_cast<size_t>(y)];
            switch (type) {
            case PNG_COLOR_TYPE_PALETTE: {
                const unsigned i = sample(row, x, 0);
                // An index beyond the palette leaves the pixel black.
                if (static_cast<int>(i) < plte_n) {
                    r = plte[i].red;
                    g = plte[i].green;
                    b = plte[i].blue;
                }
                // The chunk may be shorter than the palette; entries it does not reach are opaque.
                if (has_trns) a = static_cast<int>(i) < trans_n ? trans[i] : 255;
                break;
            }
            case PNG_COLOR_TYPE_GRAY: {
                const unsigned v = sample(row, x, 0);
                r = g = b = to8(v);
                // Compares the full sample, not the 8-bit result: at depth 16, 0x1234 and 0x1256
                // both show as 0x12, but only the one equal to the key is transparent.
                if (has_trns) a = v == key->gray ? 0 : 255;
                break;
            }
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                r = g = b = to8(sample(row, x, 0));
                a = to8(sample(row, x, 1));
                break;
            case PNG_COLOR_TYPE_RGB: {
                const unsigned vr = sample(row, x, 0), vg = sample(row, x, 1), vb = sample(row, x, 2);
                r = to8(vr);
                g = to8(vg);
                b = to8(vb);
                if (has_trns) a = (vr == key->red && vg == key->green && vb == key->blue) ? 0 : 255;
                break;
            }
            default:
                r = to8(sample(row, x, 0));
                g = to8(sample(row, x, 1));
                b = to8(sample(row, x, 2));
                a = to8(sample(row, x, 3));
                break;
            }
            uint8_t* out = img.bgra.data() + (static_cast<size_t>(y) * w + x) * 4;
            out[0] = b;
            out[1] = g;
            out[2] = r;
            out[3] = a;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

}  // namespace graphics_test
