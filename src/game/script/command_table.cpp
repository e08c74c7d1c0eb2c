// The command table: one row per command, in the order of the command list.
#include "game/script/command_table.h"

#include "game/script/command_scope.h"
#include "game/script/script_parser.h"

namespace game {
namespace {

// Declared without a body on purpose: only the specialization below gives a type. A function whose
// signature is not StepCode (Context&, const TagView&), for instance one that takes the tag by
// value or returns void, falls back to this incomplete template, and naming its row in the table
// stops the build instead of calling the handler with wrong arguments.
template <class Handler>
struct HandlerContext;
// Matches a pointer to a handler and deduces Context from its first parameter. A handler that
// takes const SceneCommandContext& deduces Context as const SceneCommandContext; the const has to
// be dropped because CommandScope::Get compares with std::is_same_v against the plain type. With
// the const left on, none of its branches would match and its static_assert would fire. A handler
// that takes SoundChannels& deduces the plain type already, so remove_const_t changes nothing
// there.
template <class Context>
struct HandlerContext<StepCode (*)(Context&, const TagView&)> {
    using type = std::remove_const_t<Context>;
};

// A handler of the table: the subsystem's handler with the context it takes.
template <auto handler>
StepCode Run(const CommandScope& scope, const TagView& tag) {
    // The handler is a template argument, so each different handler gets a Run of its own with the
    // one signature CommandHandler asks for, and a row needs no stored context. The context is
    // chosen at compile time from the handler's type. Because scope is const, Get gives const
    // references to the contexts the scope holds by value, so a handler that asks for one of those
    // as non-const does not compile. SoundChannels is held by reference, which the const does not
    // reach, so a handler may take it as non-const.
    return handler(scope.Get<typename HandlerContext<decltype(handler)>::type>(), tag);
}

}  // namespace

// The code column is what the command always returns: the command-table test runs every
// handler on a range of tags and checks it. kDecided marks the commands whose code depends on
// their arguments or on the interpreter's state (a movement waits only when told to, a move on
// a missing layer says so, a choice without entries goes on). Rows with a null handler are
// commands whose objects (the system icons' command) are
// not wired to the interpreter yet: they are recognised, do nothing yet and hand back the code
// of their command.
const CommandEntry* GetCommandTable() {
    // clang-format off
    static const CommandEntry kTable[] = {
        //  name               handler                         code
        // Image layers
        {"ImageCreate",       Run<CmdImageCreate>,            StepCode::GoOn},
        {"ImageInit",         Run<CmdImageInit>,              StepCode::GoOn},
        {"BgInit",            Run<CmdBgInit>,                 StepCode::GoOn},
        {"ChrInit",           Run<CmdChrInit>,                StepCode::GoOn},
        {"Image",             Run<CmdImage>,                  StepCode::GoOn},
        {"ImageLoad",         Run<CmdImageLoad>,              StepCode::GoOn},
        {"ImageLoadInit",     Run<CmdImageLoad>,              StepCode::GoOn},
        {"ImageLoadEye",      Run<CmdImageLoadEye>,           StepCode::GoOn},
        {"ImagePos",          Run<CmdImagePos>,               StepCode::GoOn},
        {"ImageVisible",      Run<CmdImageVisible>,           StepCode::GoOn},
        {"ImageRGBA",         Run<CmdImageRGBA>,              StepCode::GoOn},
        {"ImageReverse",      Run<CmdImageReverse>,           StepCode::GoOn},
        {"ImageNegaposi",     Run<CmdImageNegaposi>,          StepCode::GoOn},
        {"ImageMono",         Run<CmdImageMono>,              StepCode::GoOn},
        {"ImageRate",         Run<CmdImageRate>,              StepCode::GoOn},
        {"ImageMove",         Run<CmdImageMove>,              kDecided},
        {"ImageMoveRate",     Run<CmdImageMoveRate>,          kDecided},
        {"ImageFade",         Run<CmdImageFade>,              kDecided},
        {"ImageShake",        Run<CmdImageShake>,             kDecided},
        {"ImageShake2",       Run<CmdImageShake2>,            kDecided},
        {"ImagePry",          Run<CmdImagePry>,               StepCode::GoOn},
        {"ImageParts",        Run<CmdImageParts>,             StepCode::GoOn},
        {"ImagePartsDel",     Run<CmdImagePartsDel>,          StepCode::GoOn},
        {"ImageScroll",       Run<CmdImageScroll>,            StepCode::GoOn},
        // Weather
        {"EasyRain",          Run<CmdEasyRain>,               StepCode::GoOn},
        {"EasyRainPow",       Run<CmdEasyRainPow>,            StepCode::GoOn},
        {"EasyRainSpeed",     Run<CmdEasyRainSpeed>,          StepCode::GoOn},
        {"EasyRainAngle",     Run<CmdEasyRainAngle>,          StepCode::GoOn},
        {"EasyRainRand",      Run<CmdEasyRainRand>,           StepCode::GoOn},
        {"EasySnow",          Run<CmdEasySnow>,               StepCode::GoOn},
        {"EasySnowPow",       Run<CmdEasySnowPow>,            StepCode::GoOn},
        {"EasySnowSpeed",     Run<CmdEasySnowSpeed>,          StepCode::GoOn},
        {"EasySnowAngle",     Run<CmdEasySnowAngle>,          StepCode::GoOn},
        {"EasySnowRand",      Run<CmdEasySnowRand>,           StepCode::GoOn},
        {"EasyLeaf",          Run<CmdEasyLeaf>,               StepCode::GoOn},
        {"EasyLeafCustom",    Run<CmdEasyLeafCustom>,         StepCode::GoOn},
        {"EasyLeafPow",       Run<CmdEasyLeafPow>,            StepCode::GoOn},
        {"EasyLeafSpeed",     Run<CmdEasyLeafSpeed>,          StepCode::GoOn},
        {"EasyLeafAngle",     Run<CmdEasyLeafAngle>,          StepCode::GoOn},
        {"EasyLeafRand",      Run<CmdEasyLeafRand>,           StepCode::GoOn},
        {"EasyLeafInit",      Run<CmdEasyLeafInit>,           StepCode::GoOn},
        {"EasyLeafSet",       Run<CmdEasyLeafSet>,            StepCode::GoOn},
        // Movies
        {"ImageMovieLoad",    Run<CmdImageMovieLoad>,         kDecided},
        {"ImageMovieStop",    Run<CmdImageMovieStop>,         StepCode::GoOn},
        {"ImageMoviePause",   Run<CmdImageMoviePause>,        StepCode::GoOn},
        {"ImageMovieRun",     nullptr,                        StepCode::GoOn},
        {"ImageMovieLoop",    nullptr,                        StepCode::GoOn},
        // Sound channels
        {"SoundInit",         Run<CmdSoundInit>,              StepCode::GoOn},
        {"SoundLoad",         Run<CmdSoundLoad>,              StepCode::GoOn},
        {"SoundPlay",         Run<CmdSoundPlay>,              StepCode::GoOn},
        {"SoundRun",          Run<CmdSoundRun>,               StepCode::GoOn},
        {"SoundLoop",         Run<CmdSoundLoop>,              StepCode::GoOn},
        {"SoundDir",          Run<CmdSoundDir>,               StepCode::GoOn},
        {"SoundMute",         Run<CmdSoundMute>,              StepCode::GoOn},
        {"SoundVolume",       Run<CmdSoundVolume>,            StepCode::GoOn},
        {"SoundLoopPos",      Run<CmdSoundLoopPos>,           StepCode::GoOn},
        {"SoundFade",         Run<CmdSoundFade>,              StepCode::GoOn},
        // Zoom views
        {"ZoomCreate",        Run<CmdZoomCreate>,             StepCode::GoOn},
        {"ZoomInit",          Run<CmdZoomInit>,               StepCode::GoOn},
        {"ZoomVisible",       Run<CmdZoomVisible>,            StepCode::GoOn},
        {"ZoomDst",           Run<CmdZoomDst>,                StepCode::GoOn},
        {"ZoomSrc",           Run<CmdZoomSrc>,                StepCode::GoOn},
        {"ZoomMove",          Run<CmdZoomMove>,               kDecided},
        {"ZoomFade",          Run<CmdZoomFade>,               kDecided},
        // Screen transitions
        {"Update",            Run<CmdUpdate>,                 StepCode::StopFrame},
        // Variables and flow
        {"Mov",               Run<CmdMov>,                    StepCode::GoOn},
        {"Add",               Run<CmdAdd>,                    StepCode::GoOn},
        {"Sub",               Run<CmdSub>,                    StepCode::GoOn},
        {"Mul",               Run<CmdMul>,                    StepCode::GoOn},
        {"Div",               Run<CmdDiv>,                    StepCode::GoOn},
        {"Mod",               Run<CmdMod>,                    StepCode::GoOn},
        {"Inc",               Run<CmdInc>,                    StepCode::GoOn},
        {"Dec",               Run<CmdDec>,                    StepCode::GoOn},
        {"Rnd",               Run<CmdRnd>,                    StepCode::GoOn},
        {"If",                Run<CmdIf>,                     StepCode::GoOn},
        {"Jump",              Run<CmdJump>,                   StepCode::GoOn},
        {"JumpR",             Run<CmdJumpR>,                  StepCode::GoOn},
        {"JumpClear",         Run<CmdJumpClear>,              StepCode::GoOn},
        {"Return",            Run<CmdReturn>,                 StepCode::GoOn},
        // Choices
        {"SltAdd",            Run<CmdSltAdd>,                 StepCode::GoOn},
        {"SltDel",            Run<CmdSltDel>,                 StepCode::GoOn},
        {"SltRun",            Run<CmdSltRun>,                 kDecided},
        {"SltMaskHitSet",     Run<CmdSltMaskHitSet>,          StepCode::GoOn},
        {"SltMaskOverSet",    Run<CmdSltMaskOverSet>,         StepCode::GoOn},
        {"SltMaskDel",        Run<CmdSltMaskDel>,             StepCode::GoOn},
        {"SltMaskAdd",        Run<CmdSltMaskAdd>,             StepCode::GoOn},
        {"SltMaskRun",        Run<CmdSltMaskRun>,             StepCode::MaskChoice},
        // Message windows and text
        {"WinCurrent",        Run<CmdWinCurrent>,             StepCode::TextSettings},
        {"WinImage",          Run<CmdWinImage>,               StepCode::GoOn},
        {"WinMsgLength",      Run<CmdWinMsgLength>,           StepCode::TextSettings},
        {"WinDefFontColor",   Run<CmdWinDefFontColor>,        StepCode::TextSettings},
        {"WinDefFontSize",    Run<CmdWinDefFontSize>,         StepCode::TextSettings},
        {"WinFrame",          Run<CmdWinFrame>,               StepCode::TextSettings},
        {"WinPos",            Run<CmdWinPos>,                 StepCode::TextSettings},
        {"WinMsgHome",        Run<CmdWinMsgHome>,             StepCode::TextSettings},
        {"WinClear",          Run<CmdWinClear>,               StepCode::GoOn},
        {"WinFontColor",      Run<CmdWinFontColor>,           StepCode::TextSettings},
        {"/WinFontColor",     Run<CmdWinFontColorDefault>,    StepCode::TextSettings},
        {"WinFontSize",       Run<CmdWinFontSize>,            StepCode::TextSettings},
        {"/WinFontSize",      Run<CmdWinFontSizeDefault>,     StepCode::TextSettings},
        {"WinNumber",         Run<CmdWinNumber>,              StepCode::GoOn},
        {"WinString",         Run<CmdWinString>,              StepCode::GoOn},
        {"WinRubi",           Run<CmdWinRubi>,                StepCode::GoOn},
        {"WinEmo",            Run<CmdWinEmo>,                 StepCode::GoOn},
        {"WinAlign",          Run<CmdWinAlign>,               StepCode::GoOn},
        {"KW",                Run<CmdKW>,                     StepCode::Wait},
        {"TW",                Run<CmdTW>,                     StepCode::Wait},
        {"WinOn",             Run<CmdWinOn>,                  StepCode::TextSettings},
        {"WinOff",            Run<CmdWinOff>,                 StepCode::TextSettings},
        // Scene and system
        {"SceneSet",          Run<CmdSceneSet>,               StepCode::GoOn},
        {"TitleReturn",       Run<CmdTitleReturn>,            StepCode::StopFrame},
        {"SystemIcon",        Run<CmdSystemIcon>,             StepCode::StopFrame},
        {"RkoScope",          Run<CmdRkoScope>,               StepCode::GoOn},
        {"TarotAdd",          Run<CmdTarotAdd>,               StepCode::GoOn},
        {"TarotDel",          Run<CmdTarotDel>,               StepCode::GoOn},
        {"TarotRun",          Run<CmdTarotRun>,               StepCode::Choice},
        {"SaveRun",           Run<CmdSaveRun>,                StepCode::Choice},
    };
    // clang-format on
    static_assert(sizeof kTable / sizeof kTable[0] == kCommandCount, "the script language has 117 commands");
    // Points at the first row and carries no length, so a caller has to bound its walk with
    // kCommandCount; the assertion above keeps that constant equal to the number of rows, and
    // adding or removing a command means changing both. The assertion does not look at names,
    // handlers or codes. The array is a function-local static, so the pointer and pointers to its
    // rows stay valid after the call, and nobody frees them. Before using a row, test its handler
    // for null and its code for a value, since kDecided leaves the optional empty.
    return kTable;
}

// Looks a name up by walking the table from the top, so no sorting or index has to be kept when
// rows are added. The name is the bare command without angle brackets: the rows hold KW, not <KW>.
// A leading slash is part of the name, which is how WinFontColor and /WinFontColor reach different
// handlers. Two names may share a handler, as ImageLoad and ImageLoadInit do; each still yields
// its own entry, but the handler gets only the scope and the tag, not the row that was found.
const CommandEntry* FindCommand(const char* name) {
    // Taken once per lookup, before the loop, so that the rows are read through one pointer.
    // Entries are handed out as addresses inside this same static array, which means that two
    // lookups of one command, even in different case, give the same pointer.
    const CommandEntry* table = GetCommandTable();
    // The first match wins, so a row whose name differs from an earlier one only in case could
    // never be reached. Image, for example, is found at i = 4, after ImageCreate, ImageInit,
    // BgInit and ChrInit have failed to match, while SaveRun in the last row is found at i = 116.
    // The bound is the constant and not a closing empty row, as the table has none; reading
    // table[117] would run past its end.
    for (std::size_t i = 0; i < kCommandCount; ++i)
        if (CScriptParser::EqualsNoCase(table[i].name, name)) return &table[i];
    // Reached only after all kCommandCount names have failed to match. Null here means the name is
    // unknown, which differs from a found entry whose handler is null: ImageMovieRun gives a valid
    // entry with the code GoOn and nothing to call. A caller therefore has two checks to make,
    // first the entry and then its handler, and should not treat the second case as an unknown
    // command.
    return nullptr;
}

}  // namespace game
