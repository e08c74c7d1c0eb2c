// The letterbox: two black bands over the whole width, at the top and the bottom of the
// scene, that slide in and out over a few frames.
#pragma once

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class Letterbox {
public:
    static constexpr int kStep = 10;       ///< level change per drawn frame
    static constexpr int kTopHeight = 60;  ///< band heights at level 255
    static constexpr int kBottomHeight = 152;

    /// On or off; `instant` puts the level at 255 or 0 at once.
    void Set(bool on, bool instant);
    /// Moves the level one step towards 255 (on) or 0 (off), then fills the bands,
    /// level x 60 / 255 rows at the top and level x 152 / 255 at the bottom, when the level
    /// is above 0.
    void Draw(engine::CDirectDrawSurface& target);

    bool IsOn() const { return m_on != 0; }
    int GetLevel() const { return m_level; }
    /// On, or still sliding out.
    bool IsShowing() const { return m_on != 0 || m_level > 0; }
    /// Restores a saved state (level clamped to 0..255).
    void Restore(bool on, int level);

private:
    int m_on = 0;
    int m_level = 0;
};

}  // namespace game
