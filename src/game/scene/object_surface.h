// The pictures of one image object: the loaded main image, a processed copy with the colour
// effects applied, the blinking-eye animation and the scroll state, and the drawing of one
// of them at a zoom rate and opacity.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/task/task.h"
#include "game/scene/eye_animation.h"

namespace game {

class SaveArchive;

/// The effects of an object, in the 284-byte layout that save files store.
struct EffectDescriptor {
    uint8_t alpha = 0, red = 0, green = 0, blue = 0;  ///< colour blend strength and colour
    int32_t reverse = 0;                              ///< mirrored left to right
    int32_t mono = 0;                                 ///< grey
    int32_t negaposi = 0;                             ///< negative
    char parts_file[260] = {};                        ///< CP932, zero-terminated; empty for no parts overlay
    int32_t parts_x = 0, parts_y = 0;

    std::string PartsFile() const;
    /// Names longer than 259 bytes are cut.
    void SetPartsFile(const std::string& name);
    /// No colour, no flag and no parts: nothing to process.
    bool IsNeutral() const;
    /// The 284 bytes as memory holds them; a read parts file name is made to end in a NUL.
    void Serialise(SaveArchive& archive);
};
static_assert(sizeof(EffectDescriptor) == 284, "the descriptor is stored raw in save files");

/// Scrolling of a picture at natural size: offsets in pixels, speeds in pixels per frame.
struct ScrollState {
    int on = 0;
    double offset_x = 0, offset_y = 0;
    double speed_x = 0, speed_y = 0;
};

class CObjectSurface : public engine::CTask {
public:
    /// Task "CObjectSurface::【オブジェクトサーフェイスクラス】"; its callbacks do nothing: the
    /// scene draws it.
    CObjectSurface();
    ~CObjectSurface() override;
    static const char* ClassName() { return "CObjectSurface"; }

    /// Releases the main, processed and eye pictures; the file name becomes empty.
    void ReleasePictures();
    /// Loads `file_name` from the image archive as the main image (a missing file is logged by
    /// the locator and leaves no main image). \returns 1 when it loaded.
    int LoadMainImage(const std::string& file_name);

    /// Makes processed image 0 from the main image with `effects`: mirrored copy (colour and
    /// alpha) or plain copy, parts overlay through its alpha at (parts x, parts y), negative,
    /// grey, then the colour blend when A + R + G + B is not 0. The processed image keeps the
    /// main image's alpha plane (mirrored when reversed). Without a main image there is
    /// nothing to build and processed image 0 stays empty.
    void BuildProcessedImage(const EffectDescriptor& effects);

    /// Draws `source` (the main or a processed image) at (x, y): rate 100 by plain or alpha
    /// copy (or scrolled), another rate by bilinear zoom with alpha or a stretch without, and
    /// any opacity below 255 by a zoom at that opacity. Whether alpha is used is always the
    /// main image's has-alpha flag. Rate 0 or a missing surface draws nothing.
    /// \returns true when something was handed to a blitter.
    bool DrawImage(engine::CDirectDrawSurface& target, int x, int y, engine::CDirectDrawSurface* source, int rate,
                   int opacity);

    /// Scroll on with the speeds; off zeroes the speeds and keeps the offsets.
    void SetScroll(bool on, double speed_x, double speed_y);
    /// Off with zero offsets and speeds.
    void ResetScroll() { m_scroll = {}; }
    ScrollState& GetScroll() { return m_scroll; }
    const ScrollState& GetScroll() const { return m_scroll; }

    engine::CDirectDrawSurface& GetMainImage() { return *m_main; }
    const engine::CDirectDrawSurface& GetMainImage() const { return *m_main; }
    bool HasMainImage() const { return m_main->HasSurface(); }
    /// Processed image i (0 is the only one used), or null when it does not exist.
    engine::CDirectDrawSurface* GetProcessedImage(int i);
    int GetProcessedCount() const { return static_cast<int>(m_processed.size()); }
    const EffectDescriptor* GetProcessedEffects(int i) const;
    /// The file of the main image (CP932), empty when none was loaded.
    const std::string& GetImageFile() const { return m_image_file; }
    void SetImageFile(const std::string& name) { m_image_file = name; }
    /// Zoom in percent, 100 = natural size, 0 = not drawn.
    int GetRate() const { return m_rate; }
    void SetRate(int rate) { m_rate = rate; }
    EyeAnimation& GetEye() { return m_eye; }

private:
    void DrawScrolled(engine::CDirectDrawSurface& target, int x, int y, engine::CDirectDrawSurface* source, int opacity,
                      int mode);

    std::string m_image_file;
    int m_rate = 100;
    std::unique_ptr<engine::CDirectDrawSurface> m_main;
    std::vector<std::unique_ptr<engine::CDirectDrawSurface>> m_processed;
    std::vector<EffectDescriptor> m_processed_effects;
    EyeAnimation m_eye;
    ScrollState m_scroll;
};

}  // namespace game
