// Captions for the sample game's generated pictures: Japanese text drawn with the installed
// IPA faces (through the platform's font service), smoothed by drawing each glyph at four
// times the size and averaging every 4 x 4 block into one pixel's coverage.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace platform {
class Fonts;
}

namespace demo_builder {

class CaptionWriter {
public:
    /// Takes the system fonts; without a Japanese face every caption is left out.
    CaptionWriter();
    ~CaptionWriter();

    /// The width of a caption at `height` pixels: full-width characters advance `height`,
    /// half-width ones half of it.
    static int Width(std::string_view utf8, int height);
    /// Calls plot(x, y, coverage 1..255) for every pixel the caption covers, its cell's top
    /// left at (x, y). `weight` 700 and above is bold.
    void Draw(std::string_view utf8, int x, int y, int height, int weight,
              const std::function<void(int x, int y, int coverage)>& plot);

private:
    std::unique_ptr<platform::Fonts> m_fonts;
};

}  // namespace demo_builder
