// SPDX-License-Identifier: GPL-2.0-or-later
// FFmpeg's libraries, loaded by soname on the first movie.
#include "engine/platform/movie/ffmpeg_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "base/log.h"
#include "base/sanitizers.h"

namespace platform {
namespace {

#define LUMO_STRINGIFY_(x) #x
#define LUMO_STRINGIFY(x) LUMO_STRINGIFY_(x)

// The sonames follow the major versions of the headers: a library of another major version has
// another interface, so it must not be taken for the one the program was built against.
// Each library is loaded after those it stands on, so that a folder given by the environment
// provides all five and the loader does not look for the others elsewhere.
enum Library { avutil, swresample, swscale, avcodec, avformat, kLibraries };
constexpr const char* kSonames[kLibraries] = {
    "libavutil.so." LUMO_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." LUMO_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." LUMO_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." LUMO_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." LUMO_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

bool Open(const std::string& dir, const char* soname, void*& handle, std::string& error) {
    const std::string path = dir.empty() ? std::string(soname) : dir + "/" + soname;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) return true;
    // The loader's message usually begins with the path itself.
    const char* reason = dlerror();
    std::string why = reason ? reason : "";
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    error = "cannot load " + path + ": " + (why.empty() ? "unknown reason" : why);
    return false;
}

template <typename F>
bool Find(void* handle, const char* soname, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (function) return true;
    error = std::string(soname) + " has no function " + name;
    return false;
}

// Loads the five libraries into `handles`; on a failure those already opened are closed again.
bool OpenLibraries(const std::string& dir, void* (&handles)[kLibraries], FfmpegApi& api, std::string& error) {
    bool ok = true;
    for (int i = 0; ok && i < kLibraries; ++i) ok = Open(dir, kSonames[i], handles[i], error);
#define LUMO_FFMPEG_FIND(lib, name) ok = ok && Find(handles[lib], kSonames[lib], #name, api.name, error);
    LUMO_FFMPEG_FUNCTIONS(LUMO_FFMPEG_FIND)
#undef LUMO_FFMPEG_FIND
    if (!ok) {
        for (int i = kLibraries - 1; i >= 0; --i)
            if (handles[i]) dlclose(handles[i]);
        api = FfmpegApi{};
        return false;
    }
    LOG_INFO("movie", "movie libraries loaded: %s %s %s %s %s", kSonames[avformat], kSonames[avcodec],
             kSonames[swscale], kSonames[swresample], kSonames[avutil]);
    return true;
}

struct Shared {
    std::mutex lock;
    int users = 0;
    void* handles[kLibraries] = {};
    FfmpegApi api;
};

Shared& TheLibraries() {
    static Shared shared;
    return shared;
}

// Under the leak checker the libraries stay loaded once loaded: some of those they pull in
// allocate when loaded and do not free it when unloaded (about 12 KB each time), which the
// checker would report as a leak of an unknown module in every test that plays a movie.
constexpr bool kLibrariesUnload = !base::kUnderLeakChecker;

}  // namespace

bool LoadFfmpegLibraries(const std::string& dir, FfmpegApi& api, std::string& error) {
    void* handles[kLibraries] = {};
    return OpenLibraries(dir, handles, api, error);
}

const FfmpegApi* AcquireFfmpeg(std::string& error) {
    Shared& s = TheLibraries();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.handles[avformat] == nullptr) {
        const char* dir = std::getenv(kFfmpegDirVariable);
        void* handles[kLibraries] = {};
        if (!OpenLibraries(dir ? dir : "", handles, s.api, error)) return nullptr;
        std::copy(std::begin(handles), std::end(handles), s.handles);
    }
    ++s.users;
    return &s.api;
}

void ReleaseFfmpeg() {
    Shared& s = TheLibraries();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.users == 0 || --s.users > 0 || !kLibrariesUnload) return;
    s.api = FfmpegApi{};
    for (int i = kLibraries - 1; i >= 0; --i) {
        dlclose(s.handles[i]);
        s.handles[i] = nullptr;
    }
    LOG_INFO("movie", "movie libraries unloaded");
}

}  // namespace platform
