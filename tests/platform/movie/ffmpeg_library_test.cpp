// FFmpeg's libraries loaded on demand: from the system's search path, and the one-line reason
// when a folder lacks one of them or holds a broken one.
#include "engine/platform/movie/ffmpeg_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

#define SONAME(lib, major) "lib" lib ".so." #major
#define SONAME_OF(lib, major) SONAME(lib, major)

TEST(FfmpegLibrary, LoadsEveryFunctionFromTheSystem) {
    platform::FfmpegApi api;
    std::string error;
    ASSERT_TRUE(platform::LoadFfmpegLibraries("", api, error)) << error;
#define EXPECT_FOUND(lib, name) EXPECT_NE(api.name, nullptr) << #name;
    LUMO_FFMPEG_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
    // The functions are the libraries' own: one of them runs.
    AVFrame* frame = api.av_frame_alloc();
    ASSERT_NE(frame, nullptr);
    api.av_frame_free(&frame);
    EXPECT_EQ(frame, nullptr);
}

// A folder of its own holds the first library only (the system's, by its soname), or a file of
// that name that is no library: the loader names the library it could not take.
TEST(FfmpegLibrary, NamesTheLibraryAFolderLacks) {
    platform::FfmpegApi system;
    std::string error;
    ASSERT_TRUE(platform::LoadFfmpegLibraries("", system, error)) << error;
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(system.av_malloc), &info), 0);
    const fs::path real_avutil = info.dli_fname;

    const fs::path root = testing_support::ScratchDir("ffmpeg_library_folders");
    const fs::path only_avutil = root / "only_avutil", broken = root / "broken", none = root / "none";
    fs::create_directories(only_avutil);
    fs::create_directories(broken);
    fs::create_symlink(real_avutil, only_avutil / SONAME_OF("avutil", LIBAVUTIL_VERSION_MAJOR));
    std::ofstream(broken / SONAME_OF("avutil", LIBAVUTIL_VERSION_MAJOR)) << "not a shared object\n";

    struct Case {
        const char* name;
        fs::path dir;
        std::string missing;  // the path the error names
    };
    const Case cases[] = {
        {"no such folder", none, (none / SONAME_OF("avutil", LIBAVUTIL_VERSION_MAJOR)).string()},
        {"a file that is no library", broken, (broken / SONAME_OF("avutil", LIBAVUTIL_VERSION_MAJOR)).string()},
        {"the next library missing", only_avutil,
         (only_avutil / SONAME_OF("swresample", LIBSWRESAMPLE_VERSION_MAJOR)).string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FfmpegApi api;
        std::string why;
        EXPECT_FALSE(platform::LoadFfmpegLibraries(c.dir.string(), api, why));
        EXPECT_EQ(why.rfind("cannot load " + c.missing + ": ", 0), 0u) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

}  // namespace
