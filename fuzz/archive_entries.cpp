// Fuzz entry points for the archive reader and the LZSS codec, shared by the libFuzzer
// targets and by the unit test that runs them on a fixed set of inputs in every build.
// Each returns 0; a fault shows as a sanitizer report or an abort.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/archive/archive.h"
#include "engine/archive/lzss.h"

namespace {

std::filesystem::path ScratchFile() {
    static const std::filesystem::path path = [] {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        return dir / ("lumo_fuzz_archive_" + std::to_string(getpid()) + ".arc");
    }();
    return path;
}

void Quiet() {
    static bool done = [] {
        base::SetLogThreshold(base::LogLevel::Error);
        return true;
    }();
    (void)done;
}

}  // namespace

// Opens the bytes as an archive (with and without a key) and reads every member twice,
// through a small cache, plus a few lookups that are not in the directory.
int FuzzArchiveReader(const uint8_t* data, size_t size) {
    Quiet();
    const std::filesystem::path path = ScratchFile();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    for (const char* key : {"", "t9W"}) {
        engine::CArchive arc;
        arc.SetKey(key);
        arc.GetCache().SetLimit(4096);
        if (!arc.Open(path)) continue;
        for (const engine::ArchiveEntry* e : arc.GetEntries()) {
            uint32_t listed = 0;
            if (!arc.GetSize(e->name, listed)) continue;
            if (listed > 64u << 20) std::abort();  // never more than the file can justify
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<uint8_t> out;
                if (arc.ReadAll(e->name, out) && out.size() != listed) std::abort();
            }
            arc.Contains(e->name);
        }
        uint32_t none = 0;
        arc.GetSize("", none);
        arc.GetSize(std::string(300, 'A'), none);
        std::vector<uint8_t> out;
        arc.ReadAll("\x83", out);
    }
    std::remove(path.c_str());
    return 0;
}

// Decodes the bytes as an LZSS stream into outputs of a few sizes (the first two bytes
// choose one), and checks that encoding the bytes and decoding them again gives them back.
int FuzzLzssDecode(const uint8_t* data, size_t size) {
    Quiet();
    size_t n = size >= 2 ? (data[0] | (data[1] << 8)) : 16;
    std::vector<uint8_t> out(n, 0xA5);
    const size_t written = engine::LzssDecode({data, size}, out);
    if (written > n) std::abort();
    // Bytes not reached keep their contents (compared at once: a byte-by-byte loop would cost
    // more than the decoding).
    static const std::vector<uint8_t> untouched(0x10000, 0xA5);
    if (written < n && std::memcmp(out.data() + written, untouched.data(), n - written) != 0) std::abort();

    for (auto effort : {engine::LzssEffort::Fast, engine::LzssEffort::Best}) {
        const std::vector<uint8_t> packed = engine::LzssEncode({data, size}, effort);
        std::vector<uint8_t> back(size);
        if (engine::LzssDecode(packed, back) != size) std::abort();
        if (size && std::memcmp(back.data(), data, size) != 0) std::abort();
    }
    return 0;
}
