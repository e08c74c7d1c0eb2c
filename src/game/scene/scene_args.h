// The argument forms of the image and zoom commands: placement by coordinates or by the
// keywords for left, centre and right, "-" for a value that stays, "ON"/"OFF" switches and
// the names of a zoom view's rectangle pairs. The interpreter splits a tag into its argument
// strings; numbers may name variables, so it passes its own resolver.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/task/tag_view.h"

namespace game {

/// "ON" in any case.
bool IsOnArg(const std::string& arg);
/// "-": the argument keeps the current value.
inline bool IsKeepArg(const std::string& arg) { return arg == "-"; }

/// Where ImagePos, ImageLoad and Image put an object.
struct Placement {
    enum class Anchor {
        None,    ///< no position arguments: the object stays where it is
        Xy,      ///< x, y; an empty optional ("-") keeps that coordinate
        Left,    ///< "左": bottom edge, centred on x = 200
        Centre,  ///< "中": bottom edge, centred on x = 400
        Right,   ///< "右": bottom edge, centred on x = 600
    };
    Anchor anchor = Anchor::None;
    std::optional<int> x, y;
    std::optional<int> priority;  ///< applied with the priority swap when given

    /// From the arguments that follow the layer (and file or key): args[0] is x, a keyword or
    /// "-" (empty or missing: no placement); with a keyword args[1] is the priority, otherwise
    /// args[1] is y and args[2] the priority. A priority that is empty or "-" is not given.
    static Placement FromArgs(const std::vector<std::string>& args, const NumberResolver& number);
};

/// The colour arguments of ImageRGBA in script order r, g, b, a; "-" keeps a component.
struct ColorArgs {
    bool off = false;  ///< "OFF" as the first value zeroes all four
    std::optional<int> red, green, blue, alpha;

    static ColorArgs FromArgs(const std::vector<std::string>& args, const NumberResolver& number);
};

/// The four rectangle pairs of a zoom view that ZoomMove animates.
enum class ZoomPair { SrcPos, DstPos, SrcSize, DstSize };
/// "SrcPos", "DstPos", "SrcSize" or "DstSize" in any case; nothing for another name.
std::optional<ZoomPair> ZoomPairFromName(const std::string& name);

}  // namespace game
