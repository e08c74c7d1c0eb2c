// Parsing of the image and zoom commands' argument forms.
#include "game/scene/scene_args.h"

#include <strings.h>

namespace game {
namespace {

// The placement keywords in CP932: 左 (left), 中 (centre), 右 (right).
constexpr char kLeft[] = "\x8d\xb6";
constexpr char kCentre[] = "\x92\x86";
constexpr char kRight[] = "\x89\x45";

bool EqualsNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The fallback is static so that a missing argument can be returned by reference; otherwise the
// reference points into `args`, which must outlive it.
const std::string& ArgAt(const std::vector<std::string>& args, size_t i) {
    static const std::string kEmpty;
    return i < args.size() ? args[i] : kEmpty;
}

// Only "-" gives an empty optional. An empty or missing argument still goes to the resolver, so
// its result counts as a given value.
std::optional<int> OptionalNumber(const std::string& arg, const NumberResolver& number) {
    if (IsKeepArg(arg)) return std::nullopt;
    return number(arg);
}

}  // namespace

bool IsOnArg(const std::string& arg) { return EqualsNoCase(arg, "ON"); }

Placement Placement::FromArgs(const std::vector<std::string>& args, const NumberResolver& number) {
    Placement p;
    const std::string& first = ArgAt(args, 0);
    if (first.empty()) return p;
    size_t priority_at = 2;
    // Keywords are compared byte for byte, not with EqualsNoCase: the second byte of 右 is 0x45, an
    // ASCII "E", and case folding would also accept the different character ending in 0x65.
    if (first == kLeft || first == kCentre || first == kRight) {
        p.anchor = first == kLeft ? Anchor::Left : first == kCentre ? Anchor::Centre : Anchor::Right;
        // A keyword takes the place of both coordinates, so the priority moves up: {"中", "5"}
        // gives Centre with priority 5, while {"100", "-", "3"} gives x 100, y kept and priority
        // 3.
        priority_at = 1;
    } else {
        p.anchor = Anchor::Xy;
        p.x = OptionalNumber(first, number);
        p.y = OptionalNumber(ArgAt(args, 1), number);
    }
    const std::string& priority = ArgAt(args, priority_at);
    if (!priority.empty() && !IsKeepArg(priority)) p.priority = number(priority);
    return p;
}

ColorArgs ColorArgs::FromArgs(const std::vector<std::string>& args, const NumberResolver& number) {
    ColorArgs c;
    // Only the first argument is tested for "OFF", and the components then stay unset, so a caller
    // has to look at `off` before reading them.
    if (EqualsNoCase(ArgAt(args, 0), "OFF")) {
        c.off = true;
        return c;
    }
    c.red = OptionalNumber(ArgAt(args, 0), number);
    c.green = OptionalNumber(ArgAt(args, 1), number);
    c.blue = OptionalNumber(ArgAt(args, 2), number);
    c.alpha = OptionalNumber(ArgAt(args, 3), number);
    return c;
}

std::optional<ZoomPair> ZoomPairFromName(const std::string& name) {
    if (EqualsNoCase(name, "SrcPos")) return ZoomPair::SrcPos;
    if (EqualsNoCase(name, "DstPos")) return ZoomPair::DstPos;
    if (EqualsNoCase(name, "SrcSize")) return ZoomPair::SrcSize;
    if (EqualsNoCase(name, "DstSize")) return ZoomPair::DstSize;
    return std::nullopt;
}

}  // namespace game
