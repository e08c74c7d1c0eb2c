// The command table: one row per command, in the order of the command list.
#include "game/script/command_table.h"

#include "game/script/game_main.h"

namespace game {

// Rows with a null handler are commands whose objects (the movie player, the tarot screen, the
// system icons' command) are not wired to the interpreter yet: they are recognised, do nothing
// yet and hand back the step code their command always gives. Commands whose step code depends on
// their arguments or on the interpreter's state have a handler.
const CommandEntry* GetCommandTable() {
    static const CommandEntry kTable[] = {
        //  name                handler                              code (a null handler returns it)
        // Image layers
        {"ImageCreate",       &CGameMain::CmdImageCreate,          StepCode::GoOn},
        {"ImageInit",         &CGameMain::CmdImageInit,            StepCode::GoOn},
        {"BgInit",            &CGameMain::CmdBgInit,               StepCode::GoOn},
        {"ChrInit",           &CGameMain::CmdChrInit,              StepCode::GoOn},
        {"Image",             &CGameMain::CmdImage,                StepCode::GoOn},
        {"ImageLoad",         &CGameMain::CmdImageLoad,            StepCode::GoOn},
        {"ImageLoadInit",     &CGameMain::CmdImageLoad,            StepCode::GoOn},
        {"ImageLoadEye",      &CGameMain::CmdImageLoadEye,         StepCode::GoOn},
        {"ImagePos",          &CGameMain::CmdImagePos,             StepCode::GoOn},
        {"ImageVisible",      &CGameMain::CmdImageVisible,         StepCode::GoOn},
        {"ImageRGBA",         &CGameMain::CmdImageRGBA,            StepCode::GoOn},
        {"ImageReverse",      &CGameMain::CmdImageReverse,         StepCode::GoOn},
        {"ImageNegaposi",     &CGameMain::CmdImageNegaposi,        StepCode::GoOn},
        {"ImageMono",         &CGameMain::CmdImageMono,            StepCode::GoOn},
        {"ImageRate",         &CGameMain::CmdImageRate,            StepCode::GoOn},
        {"ImageMove",         &CGameMain::CmdImageMove,            StepCode::GoOn},
        {"ImageMoveRate",     &CGameMain::CmdImageMoveRate,        StepCode::GoOn},
        {"ImageFade",         &CGameMain::CmdImageFade,            StepCode::GoOn},
        {"ImageShake",        &CGameMain::CmdImageShake,           StepCode::GoOn},
        {"ImageShake2",       &CGameMain::CmdImageShake2,          StepCode::GoOn},
        {"ImagePry",          &CGameMain::CmdImagePry,             StepCode::GoOn},
        {"ImageParts",        &CGameMain::CmdImageParts,           StepCode::GoOn},
        {"ImagePartsDel",     &CGameMain::CmdImagePartsDel,        StepCode::GoOn},
        {"ImageScroll",       &CGameMain::CmdImageScroll,          StepCode::GoOn},
        // Weather
        {"EasyRain",          &CGameMain::CmdEasyRain,             StepCode::GoOn},
        {"EasyRainPow",       &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyRainSpeed",     &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyRainAngle",     &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyRainRand",      &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasySnow",          &CGameMain::CmdEasySnow,             StepCode::GoOn},
        {"EasySnowPow",       &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasySnowSpeed",     &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasySnowAngle",     &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasySnowRand",      &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyLeaf",          &CGameMain::CmdEasyLeaf,             StepCode::GoOn},
        {"EasyLeafCustom",    &CGameMain::CmdEasyLeaf,             StepCode::GoOn},
        {"EasyLeafPow",       &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyLeafSpeed",     &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyLeafAngle",     &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyLeafRand",      &CGameMain::CmdEasySetting,          StepCode::GoOn},
        {"EasyLeafInit",      &CGameMain::CmdEasyLeafInit,         StepCode::GoOn},
        {"EasyLeafSet",       &CGameMain::CmdEasyLeafSet,          StepCode::GoOn},
        // Movies
        {"ImageMovieLoad",    &CGameMain::CmdImageMovieLoad,       StepCode::GoOn},
        {"ImageMovieStop",    &CGameMain::CmdImageMovieStop,       StepCode::GoOn},
        {"ImageMoviePause",   &CGameMain::CmdImageMoviePause,      StepCode::GoOn},
        {"ImageMovieRun",     nullptr,                             StepCode::GoOn},
        {"ImageMovieLoop",    nullptr,                             StepCode::GoOn},
        // Sound channels
        {"SoundInit",         &CGameMain::CmdSoundInit,            StepCode::GoOn},
        {"SoundLoad",         &CGameMain::CmdSoundLoad,            StepCode::GoOn},
        {"SoundPlay",         &CGameMain::CmdSoundPlay,            StepCode::GoOn},
        {"SoundRun",          &CGameMain::CmdSoundRun,             StepCode::GoOn},
        {"SoundLoop",         &CGameMain::CmdSoundLoop,            StepCode::GoOn},
        {"SoundDir",          &CGameMain::CmdSoundDir,             StepCode::GoOn},
        {"SoundMute",         &CGameMain::CmdSoundMute,            StepCode::GoOn},
        {"SoundVolume",       &CGameMain::CmdSoundVolume,          StepCode::GoOn},
        {"SoundLoopPos",      &CGameMain::CmdSoundLoopPos,         StepCode::GoOn},
        {"SoundFade",         &CGameMain::CmdSoundFade,            StepCode::GoOn},
        // Zoom views
        {"ZoomCreate",        &CGameMain::CmdZoomCreate,           StepCode::GoOn},
        {"ZoomInit",          &CGameMain::CmdZoomInit,             StepCode::GoOn},
        {"ZoomVisible",       &CGameMain::CmdZoomVisible,          StepCode::GoOn},
        {"ZoomDst",           &CGameMain::CmdZoomDst,              StepCode::GoOn},
        {"ZoomSrc",           &CGameMain::CmdZoomSrc,              StepCode::GoOn},
        {"ZoomMove",          &CGameMain::CmdZoomMove,             StepCode::GoOn},
        {"ZoomFade",          &CGameMain::CmdZoomFade,             StepCode::GoOn},
        // Screen transitions
        {"Update",            &CGameMain::CmdUpdate,               StepCode::StopFrame},
        // Variables and flow
        {"Mov",               &CGameMain::CmdMov,                  StepCode::GoOn},
        {"Add",               &CGameMain::CmdAdd,                  StepCode::GoOn},
        {"Sub",               &CGameMain::CmdSub,                  StepCode::GoOn},
        {"Mul",               &CGameMain::CmdMul,                  StepCode::GoOn},
        {"Div",               &CGameMain::CmdDiv,                  StepCode::GoOn},
        {"Mod",               &CGameMain::CmdMod,                  StepCode::GoOn},
        {"Inc",               &CGameMain::CmdInc,                  StepCode::GoOn},
        {"Dec",               &CGameMain::CmdDec,                  StepCode::GoOn},
        {"Rnd",               &CGameMain::CmdRnd,                  StepCode::GoOn},
        {"If",                &CGameMain::CmdIf,                   StepCode::GoOn},
        {"Jump",              &CGameMain::CmdJump,                 StepCode::GoOn},
        {"JumpR",             &CGameMain::CmdJumpR,                StepCode::GoOn},
        {"JumpClear",         &CGameMain::CmdJumpClear,            StepCode::GoOn},
        {"Return",            &CGameMain::CmdReturn,               StepCode::GoOn},
        // Choices
        {"SltAdd",            &CGameMain::CmdSltAdd,               StepCode::GoOn},
        {"SltDel",            &CGameMain::CmdSltDel,               StepCode::GoOn},
        {"SltRun",            &CGameMain::CmdSltRun,               StepCode::GoOn},
        {"SltMaskHitSet",     &CGameMain::CmdSltMaskHitSet,        StepCode::GoOn},
        {"SltMaskOverSet",    &CGameMain::CmdSltMaskOverSet,       StepCode::GoOn},
        {"SltMaskDel",        &CGameMain::CmdSltMaskDel,           StepCode::GoOn},
        {"SltMaskAdd",        &CGameMain::CmdSltMaskAdd,           StepCode::GoOn},
        {"SltMaskRun",        &CGameMain::CmdSltMaskRun,           StepCode::MaskChoice},
        // Message windows and text
        {"WinCurrent",        &CGameMain::CmdMessageWinCurrent,    StepCode::TextSettings},
        {"WinImage",          &CGameMain::CmdWinImage,             StepCode::GoOn},
        {"WinMsgLength",      &CGameMain::CmdWinMsgLength,         StepCode::TextSettings},
        {"WinDefFontColor",   &CGameMain::CmdWinDefFontColor,      StepCode::TextSettings},
        {"WinDefFontSize",    &CGameMain::CmdWinDefFontSize,       StepCode::TextSettings},
        {"WinFrame",          &CGameMain::CmdWinFrame,             StepCode::TextSettings},
        {"WinPos",            &CGameMain::CmdWinPos,               StepCode::TextSettings},
        {"WinMsgHome",        &CGameMain::CmdWinMsgHome,           StepCode::TextSettings},
        {"WinClear",          &CGameMain::CmdWinClear,             StepCode::GoOn},
        {"WinFontColor",      &CGameMain::CmdWinFontColor,         StepCode::TextSettings},
        {"/WinFontColor",     &CGameMain::CmdWinFontColorDefault,  StepCode::TextSettings},
        {"WinFontSize",       &CGameMain::CmdWinFontSize,          StepCode::TextSettings},
        {"/WinFontSize",      &CGameMain::CmdWinFontSizeDefault,   StepCode::TextSettings},
        {"WinNumber",         &CGameMain::CmdWinNumber,            StepCode::GoOn},
        {"WinString",         &CGameMain::CmdWinString,            StepCode::GoOn},
        {"WinRubi",           &CGameMain::CmdWinRubi,              StepCode::GoOn},
        {"WinEmo",            &CGameMain::CmdWinEmo,               StepCode::GoOn},
        {"WinAlign",          &CGameMain::CmdWinAlign,             StepCode::GoOn},
        {"KW",                &CGameMain::CmdMessageKW,            StepCode::Wait},
        {"TW",                &CGameMain::CmdTW,                   StepCode::Wait},
        {"WinOn",             &CGameMain::CmdWinOn,                StepCode::TextSettings},
        {"WinOff",            &CGameMain::CmdWinOff,               StepCode::TextSettings},
        // Scene and system
        {"SceneSet",          &CGameMain::CmdSceneSet,             StepCode::GoOn},
        {"TitleReturn",       &CGameMain::CmdTitleReturn,          StepCode::StopFrame},
        {"SystemIcon",        nullptr,                             StepCode::StopFrame},
        {"RkoScope",          &CGameMain::CmdRkoScope,             StepCode::GoOn},
        {"TarotAdd",          nullptr,                             StepCode::GoOn},
        {"TarotDel",          nullptr,                             StepCode::GoOn},
        {"TarotRun",          nullptr,                             StepCode::Choice},
        {"SaveRun",           &CGameMain::CmdSaveRun,              StepCode::Choice},
    };
    static_assert(sizeof kTable / sizeof kTable[0] == kCommandCount, "the script language has 117 commands");
    return kTable;
}

const CommandEntry* FindCommand(const char* name) {
    const CommandEntry* table = GetCommandTable();
    for (std::size_t i = 0; i < kCommandCount; ++i)
        if (CScriptParser::EqualsNoCase(table[i].name, name)) return &table[i];
    return nullptr;
}

}  // namespace game
