// The engine's device-independent picture: 24-bit pixels (bytes blue, green, red) with two
// spare rows, a row table, an 8-bit alpha plane and the name of the file it came from.
// It decodes BMP and PNG files and writes BMP files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/alpha_plane.h"
#include "engine/platform/messages.h"
#include "engine/task/engine_object.h"

namespace engine {

class CDirectDrawSurface;

/// Results of reading and decoding. 0 is success.
namespace dib_error {
inline constexpr int kMissing = 1;        ///< the file or resource is absent, or no pixel memory
inline constexpr int kBadFormat = 3;      ///< a BMP that is not 24 or 32 bits, or is cut short
inline constexpr int kAlreadyHolds = 4;   ///< the CDIB already holds an image
inline constexpr int kPngSignature = 5;   ///< the PNG signature does not match
inline constexpr int kPngReadStruct = 6;  ///< libpng's read structure cannot be created
inline constexpr int kPngInfoStruct = 7;  ///< libpng's info structure cannot be created
inline constexpr int kPngCorrupt = 8;     ///< libpng stopped on corrupt or truncated data
}  // namespace dib_error

/// True when a file name's extension begins with ".png" in any case (the only test of format).
bool IsPngFileName(const std::string& file_name);

class CDIB : public CEngineObject {
public:
    /// Named "CDIB". Also probes the processor for the blitters' vector paths (see simd.h).
    CDIB();
    ~CDIB() override;

    /// The window-message hook. A DIB has no window of its own to paint, so it consumes
    /// nothing (returns 0); surfaces override it.
    int WndProc(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam) override;
    /// Decodes a whole BMP (is_bmp) or PNG file held in memory. Returns 0, or a dib_error
    /// code; on failure the CDIB stays empty (or unchanged when it already held an image).
    virtual int DecodeFromMemory(const uint8_t* data, size_t size, bool is_bmp);
    /// Frees the pixels, row table and alpha plane; the file name becomes empty.
    virtual void Release();

    /// Makes a zeroed width x height image (only 24 bits per pixel is supported) with an
    /// all-zero alpha plane; the has-alpha flag is left unchanged. Does nothing if created.
    /// Returns 0, or 1 if the size is not positive, too large, or cannot be allocated.
    int Create(int width, int height, int planes = 1, int bits_per_pixel = 24);
    /// Reads and decodes `file_name` (CP932). A name ending in ".png" (any case) is PNG,
    /// anything else BMP. With slot >= 0 the bytes come from the resource reader and the
    /// given name is kept; a BMP of unsupported format is logged. With kPlainFile the file is
    /// read from the image base directory and its name without folders is kept.
    /// Returns 0 or a dib_error code (1 when absent).
    int Read(const std::string& file_name, int slot);
    /// The reading half of `Read` from archive `slot` >= 0 for a BMP: the bytes are read and
    /// a file the decoder refuses is logged, when and as `Read` does, but nothing is decoded.
    /// Returns 0 with the file in `bytes` when `DecodeFromMemory` takes it (memory permitting),
    /// else the code `Read` returns.
    static int FetchBmp(const std::string& file_name, int slot, std::vector<uint8_t>& bytes);
    /// The checks the BMP decoder makes before it takes any memory: 0 when it takes the file,
    /// else dib_error::kBadFormat. The picture's size goes to `width` and `height` if given.
    static int CheckBmp(const uint8_t* data, size_t size, int* width = nullptr, int* height = nullptr);
    /// Writes the image as a 24-bit bottom-up BMP. Returns 0, or 1 if there is no image or
    /// the file cannot be written.
    int Write(const std::string& file_name) const;
    /// Copies a surface of exactly this size into the image, converting its pixels to 24 bits.
    /// Returns 0, or 1 on a size mismatch or a missing surface or image.
    int CopyFromSurface(CDirectDrawSurface& surface);

    /// Address of pixel (x, y), or null outside the image.
    uint8_t* PixelAddress(int x, int y);

    bool IsCreated() const { return m_bCreated; }
    uint8_t* GetBits() { return m_pBits; }
    const uint8_t* GetBits() const { return m_pBits; }
    /// Row y, top-down; rows height and height + 1 are the spare rows.
    uint8_t* GetRow(int y) { return m_pBits + static_cast<size_t>(y) * m_nStride; }
    const uint8_t* GetRow(int y) const { return m_pBits + static_cast<size_t>(y) * m_nStride; }
    /// Bytes per row: width x 3 rounded up to a multiple of 4.
    int GetStride() const { return m_nStride; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    /// width x height x 3.
    size_t GetImageSize() const { return m_nImageSize; }
    const std::string& GetFileName() const { return m_strFileName; }
    int GetHasAlpha() const { return m_bHasAlpha; }
    void SetHasAlpha(int flag) { m_bHasAlpha = flag; }
    CAlphaPlane& GetAlphaPlane() { return m_AlphaPlane; }
    const CAlphaPlane& GetAlphaPlane() const { return m_AlphaPlane; }

protected:
    /// Names are kept to 255 bytes, as the fixed 256-byte field did.
    void SetFileName(const std::string& name);

private:
    int DecodeBmp(const uint8_t* data, size_t size);
    int DecodePng(const uint8_t* data, size_t size);
    /// Allocates zeroed pixels of width x (height + 2) rows and the row table; the alpha plane
    /// is left to the caller. Returns false if the size cannot be had.
    bool AllocatePixels(int width, int height);

    uint8_t* m_pBits = nullptr;
    std::vector<uint8_t*> m_Rows;
    int m_bHasAlpha = 0;
    CAlphaPlane m_AlphaPlane;
    int m_nStride = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_strFileName = "none";
    std::vector<uint8_t> m_Pixels;  // the memory behind m_pBits
    size_t m_nImageSize = 0;
    bool m_bCreated = false;
};

}  // namespace engine
