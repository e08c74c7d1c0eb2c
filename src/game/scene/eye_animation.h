// The blinking-eye animation of an image object: a 1392-byte definition of up to 40 frames
// (rectangles of one picture with durations), a loop count and a blend mode, drawn over the
// object every frame and restarted at random so that blinks come at irregular times.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class CDirectDrawSurface;
}

namespace game {

/// The definition file, decoded from its little-endian layout.
struct EyeDefinition {
    static constexpr int kFrameCount = 40;
    static constexpr size_t kFileSize = 1392;

    struct Frame {
        int32_t x = 0, y = 0, width = 0, height = 0;  ///< source rectangle on the picture
        int32_t reserved[2] = {0, 0};
        int32_t duration = 0;  ///< frames the picture stays before the next one
    };
    std::array<Frame, kFrameCount> frames{};
    int32_t loop_count = 0;  ///< 0 = endless
    std::string image_file;  ///< CP932, at most 259 bytes
    uint8_t blend_mode = 0;  ///< 1 = additive light blend, else alpha blend

    /// Decodes exactly kFileSize bytes: frames at 0 (28 bytes each), the loop count at 1124,
    /// the image name at 1129 (260 bytes, cut at its first zero), the blend mode at 1389.
    /// \returns false (and leaves *out alone) for any other size.
    static bool Parse(const uint8_t* data, size_t size, EyeDefinition& out);
};

class EyeAnimation {
public:
    EyeAnimation();
    ~EyeAnimation();
    EyeAnimation(const EyeAnimation&) = delete;
    EyeAnimation& operator=(const EyeAnimation&) = delete;

    /// Reads the definition `file_name` from the data archive (slot 3) and its picture from
    /// the image archive, and starts at frame 0. A definition of the wrong size or a picture
    /// that does not load is logged and leaves the animation inactive. \returns 1 or 0.
    int Load(const std::string& file_name, int x, int y);
    /// Starts from an already decoded definition over the picture already in GetSurface()
    /// (tests draw it there). Inactive when there is no picture. \returns 1 or 0.
    int Start(const EyeDefinition& definition, int x, int y);
    /// Releases the picture; inactive.
    void Free();

    /// Draws the current frame with its top-left at (x, y), then advances one frame. Does
    /// nothing while inactive.
    void Draw(engine::CDirectDrawSurface& target, int x, int y);
    /// One frame on: the tick counts up to the frame's duration; then the next frame with a
    /// positive width follows, 39 wrapping to 0. Running past frame 39 while skipping empty
    /// frames counts a loop; when the loop count is reached the animation stops.
    void Advance();

    bool IsActive() const { return m_active != 0; }
    int GetFrame() const { return m_frame; }
    int GetTick() const { return m_tick; }
    int GetLoops() const { return m_loops; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    const EyeDefinition& GetDefinition() const { return m_definition; }
    /// The definition file's name (empty when none is loaded), kept for saving the scene.
    const std::string& GetFileName() const { return m_file_name; }
    /// The animation's own picture.
    engine::CDirectDrawSurface& GetSurface() { return *m_surface; }

private:
    int m_active = 0;
    int m_tick = 0;
    int m_frame = 0;
    int m_loops = 0;
    int m_x = 0, m_y = 0;
    EyeDefinition m_definition;
    std::string m_file_name;
    std::unique_ptr<engine::CDirectDrawSurface> m_surface;
};

}  // namespace game
