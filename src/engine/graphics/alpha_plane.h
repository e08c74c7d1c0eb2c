// The 8-bit alpha or mask plane that every picture owns: one byte per pixel, 0 transparent,
// 255 opaque, rows top-down and contiguous.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class CAlphaPlane {
public:
    CAlphaPlane() = default;
    virtual ~CAlphaPlane();
    CAlphaPlane(const CAlphaPlane&) = delete;
    CAlphaPlane& operator=(const CAlphaPlane&) = delete;

    /// Allocates width x height bytes, all 0. Returns 0; 1 if already allocated; 2 if the
    /// allocation fails or the size is not positive or too large.
    int Create(int width, int height);
    /// As `Create`, then copies height rows of width bytes from a bottom-up source (plane row
    /// 0 = last source row). `source` must hold width x height bytes.
    int CreateFromRows(int width, int height, const uint8_t* source);
    /// Frees the block; every field becomes zero.
    void Destroy();

    void Fill(uint8_t value);
    /// Fills the rectangle clipped to the plane. Returns 0, or 1 if nothing remains.
    int FillRect(int x, int y, int width, int height, uint8_t value);

    /// Copies the rectangle at (sx, sy) of `source` to (dx, dy), clipped against both planes.
    /// Mode 0 copies bytes, mode 1 adds with saturation at 255. Returns 0; 2 if this plane is
    /// empty; 3 if the source is empty; 4 if clipped away; 1 for any other mode.
    int Copy(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy, int mode);
    /// As `Copy` mode 0, but source bytes equal to 127 are written as `value`.
    int CopyReplacing(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy, uint8_t value);
    /// Copies with every row reversed left to right: destination column dx + i takes source
    /// column sx + width' - 1 - i of the clipped width'. Returns 0; 1 if this plane is empty;
    /// 2 if the source is empty; 4 if clipped away.
    int CopyMirrored(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy);
    /// Replaces the whole plane with `length` bytes. Returns 0; 1 if empty; 2 if length is not
    /// width x height.
    int SetBytes(const uint8_t* bytes, size_t length);

    /// Decodes an image (see CDIB::Read; slot < 0 reads a plain file) and makes this plane its
    /// size with each byte the blue byte of the pixel (mask images are grey). Returns 0, or 1
    /// if the image cannot be decoded (or the plane is already allocated).
    int LoadMask(const std::string& file_name, int slot);
    /// As `LoadMask`, from the bytes of a BMP file in memory.
    int LoadMaskFromMemory(const uint8_t* data, size_t size);
    /// Writes the plane as a grey 24-bit BMP file. Returns 0, or the CDIB::Write code.
    int SaveBitmap(const std::string& file_name) const;

    bool IsEmpty() const { return m_pData == nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    /// Row y (0 <= y < height + 2: the two spare rows follow the last one); rows are width bytes apart.
    uint8_t* GetRow(int y) { return m_pData + static_cast<size_t>(y) * m_nWidth; }
    const uint8_t* GetRow(int y) const { return m_pData + static_cast<size_t>(y) * m_nWidth; }
    /// Row 0, or null when empty. The block behind it holds width x (height + 2) bytes.
    uint8_t* GetData() { return m_pData; }
    const uint8_t* GetData() const { return m_pData; }
    /// The row table: one pointer per row, top-down.
    uint8_t* const* GetRows() const { return m_ppRows; }

private:
    // Blitters read 8-byte blocks past the last row and one column past the last pixel, so
    // the block keeps two spare rows, and its data starts 8-byte aligned with slack before it.
    void* m_pRaw = nullptr;
    size_t m_nRawBytes = 0;
    uint8_t* m_pData = nullptr;
    uint8_t** m_ppRows = nullptr;
    int m_nHeight = 0;
    int m_nWidth = 0;
};

}  // namespace engine
