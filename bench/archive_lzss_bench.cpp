// The archive members' LZSS decoder against zlib's inflate on the same data: a picture as
// the game stores it (24-bit pixel rows), Shift-JIS text, and a mix of both with machine
// code; real 24-bit bitmaps from the test data; and the sample game's archive members as its
// builder stored them. Both decode into buffers allocated once; the figure is the output
// rate. At the end the ratio LZSS / inflate is printed per data set.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/archive.h"
#include "engine/archive/lzss.h"
#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Slurp(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The RGB rows of a PNG (alpha dropped, 16-bit cut to 8), or nothing.
Bytes PngPixels(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return {};
    image.format = PNG_FORMAT_BGR;  // what a 24-bit bitmap holds
    Bytes pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

// A stand-in picture when the machine has none: soft gradients, flat shapes, a little noise.
Bytes SyntheticPicture() {
    const int w = 800, h = 600;
    Bytes px(w * h * 3);
    std::mt19937 rng(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(y * w + x) * 3];
            const bool shape = ((x - 400) * (x - 400) + (y - 300) * (y - 300)) < 150 * 150;
            p[0] = static_cast<uint8_t>(shape ? 200 : x * 255 / w);
            p[1] = static_cast<uint8_t>(shape ? 80 : y * 255 / h);
            p[2] = static_cast<uint8_t>((shape ? 120 : 64) + rng() % 3);
        }
    return px;
}

Bytes Picture() {
    for (const char* path :
         {"/usr/share/doc/valgrind/html/images/dh-tree.png", "/usr/share/info/gnupg-module-overview.png",
          "/usr/share/doc/nodejs/contributing/doc_img/scatter-plot.png"}) {
        Bytes px = PngPixels(path);
        if (!px.empty()) return px;
    }
    return SyntheticPicture();
}

Bytes ShiftJisText() {
    Bytes text = Slurp("/usr/share/vim/vim90/tutor/tutor.ja.sjis");
    const Bytes help = Slurp("/usr/share/gnupg/help.ja.txt");
    const std::string sjis = platform::Utf8ToCp932(std::string(help.begin(), help.end()));
    text.insert(text.end(), sjis.begin(), sjis.end());
    if (text.size() < 1000) {
        // "これは台本の一行です。" repeated with a counter, as a stand-in.
        const std::string line = platform::Utf8ToCp932(
            "\xe3\x81\x93\xe3\x82\x8c\xe3\x81\xaf\xe5\x8f\xb0\xe6\x9c\xac"
            "\xe3\x81\xae\xe4\xb8\x80\xe8\xa1\x8c\xe3\x81\xa7\xe3\x81\x99"
            "\xe3\x80\x82");
        for (int i = 0; i < 3000; ++i) {
            const std::string l = line + std::to_string(i) + "\r\n<KW>\r\n";
            text.insert(text.end(), l.begin(), l.end());
        }
    }
    // A scenario is a few hundred kilobytes; repeat the sample with small changes to get there.
    Bytes out;
    for (int copy = 0; out.size() < 400000; ++copy)
        for (size_t i = 0; i < text.size(); ++i)
            out.push_back(i % 997 == 0 ? static_cast<uint8_t>('0' + copy % 10) : text[i]);
    return out;
}

Bytes Mix() {
    Bytes mix = Picture();
    mix.resize(std::min<size_t>(mix.size(), 1 << 20));
    const Bytes text = ShiftJisText();
    mix.insert(mix.end(), text.begin(), text.end());
    const Bytes code = Slurp("/usr/lib/x86_64-linux-gnu/libz.so.1");
    mix.insert(mix.end(), code.begin(), code.begin() + std::min<size_t>(code.size(), 100000));
    return mix;
}

// The build folder: LUMO_BUILD_DIR, else the folder above this program's (build/bench/).
std::filesystem::path BuildDir() {
    if (const char* dir = std::getenv("LUMO_BUILD_DIR")) return dir;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("build") : exe.parent_path().parent_path();
}

// One member as stored and decoded; inflate gets the same bytes deflated at level 6.
struct Chunk {
    Bytes plain, lzss, deflated;
};

Chunk MakeChunk(Bytes plain, Bytes lzss = {}) {
    Chunk c;
    c.plain = std::move(plain);
    c.lzss = lzss.empty() ? engine::LzssEncode(c.plain) : std::move(lzss);
    uLongf len = compressBound(c.plain.size());
    c.deflated.resize(len);
    compress2(c.deflated.data(), &len, c.plain.data(), c.plain.size(), 6);
    c.deflated.resize(len);
    return c;
}

// Real 24-bit bitmaps from the test data, whole files, as the game stores its pictures.
std::vector<Chunk> TestDataBitmaps() {
    std::vector<Chunk> chunks;
    const auto root = BuildDir() / "testdata";
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::follow_directory_symlink, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".bmp" || it->file_size() < 20000) continue;
        Bytes b = Slurp(it->path().c_str());
        // "BM", 24 bits per pixel, no compression.
        if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24 || b[30] != 0) continue;
        chunks.push_back(MakeChunk(std::move(b)));
    }
    return chunks;
}

// Every member of the sample game's archives, as its builder stored them.
std::vector<Chunk> GameMembers() {
    std::vector<Chunk> chunks;
    for (const game::ArchiveSlotInfo& slot : game::kArchiveSlots) {
        const auto path = BuildDir() / "demo" / slot.file_name;
        engine::CArchive archive;
        archive.SetKey(slot.key);
        if (!std::filesystem::exists(path) || archive.Open(path) != 1 || !archive.IsCompressed()) continue;
        const Bytes file = Slurp(path.c_str());
        for (const engine::ArchiveEntry* e : archive.GetEntries()) {
            if (!e->usable || e->stored_size == 0 || uint64_t{e->offset} + e->stored_size > file.size()) continue;
            Bytes stored(file.begin() + e->offset, file.begin() + e->offset + e->stored_size);
            Bytes plain;
            if (archive.ReadAll(e->name, plain) != 1) continue;
            chunks.push_back(MakeChunk(std::move(plain), std::move(stored)));
        }
    }
    return chunks;
}

std::vector<Chunk> Chunks(const std::string& name) {
    if (name == "bmp") return TestDataBitmaps();
    if (name == "game") return GameMembers();
    Bytes plain = name == "picture" ? Picture() : name == "sjis_text" ? ShiftJisText() : Mix();
    std::vector<Chunk> one;
    one.push_back(MakeChunk(std::move(plain)));
    return one;
}

const std::vector<Chunk>& Data(const std::string& name) {
    static std::map<std::string, std::vector<Chunk>> sets;
    auto it = sets.find(name);
    if (it == sets.end()) it = sets.emplace(name, Chunks(name)).first;
    return it->second;
}

size_t PlainBytes(const std::vector<Chunk>& set) {
    size_t n = 0;
    for (const Chunk& c : set) n += c.plain.size();
    return n;
}

void BM_Lzss(benchmark::State& state, const std::string& name) {
    const auto& set = Data(name);
    std::vector<Bytes> out;
    size_t stored = 0;
    for (const Chunk& c : set) out.emplace_back(c.plain.size()), stored += c.lzss.size();
    for (auto _ : state) {
        for (size_t k = 0; k < set.size(); ++k) benchmark::DoNotOptimize(engine::LzssDecode(set[k].lzss, out[k]));
        benchmark::ClobberMemory();
    }
    for (size_t k = 0; k < set.size(); ++k)
        if (out[k] != set[k].plain) state.SkipWithError("LZSS output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PlainBytes(set)));
    state.counters["ratio%"] = 100.0 * static_cast<double>(stored) / static_cast<double>(PlainBytes(set));
}

void BM_Inflate(benchmark::State& state, const std::string& name) {
    const auto& set = Data(name);
    std::vector<Bytes> out;
    size_t stored = 0;
    for (const Chunk& c : set) out.emplace_back(c.plain.size()), stored += c.deflated.size();
    z_stream zs{};
    inflateInit(&zs);
    for (auto _ : state) {
        for (size_t k = 0; k < set.size(); ++k) {
            inflateReset(&zs);
            zs.next_in = const_cast<Bytef*>(set[k].deflated.data());
            zs.avail_in = static_cast<uInt>(set[k].deflated.size());
            zs.next_out = out[k].data();
            zs.avail_out = static_cast<uInt>(out[k].size());
            benchmark::DoNotOptimize(inflate(&zs, Z_FINISH));
        }
        benchmark::ClobberMemory();
    }
    inflateEnd(&zs);
    for (size_t k = 0; k < set.size(); ++k)
        if (out[k] != set[k].plain) state.SkipWithError("inflate output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PlainBytes(set)));
    state.counters["ratio%"] = 100.0 * static_cast<double>(stored) / static_cast<double>(PlainBytes(set));
}

// picture, sjis_text and mix are built here; bmp (the test data's 24-bit bitmaps) and game
// (the sample game's archive members) only when the build folder has them.
const char* const kSets[] = {"picture", "sjis_text", "mix", "bmp", "game"};

void RegisterAll() {
    for (const char* set : kSets) {
        const std::string name = set;
        if (Data(name).empty()) continue;
        benchmark::RegisterBenchmark(("BM_Lzss/" + name).c_str(), BM_Lzss, name);
        benchmark::RegisterBenchmark(("BM_Inflate/" + name).c_str(), BM_Inflate, name);
    }
}

// Collects the output rates to print LZSS / inflate per data set after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end() && r.run_type == Run::RT_Iteration) m_rates[r.benchmark_name()] = it->second;
        }
    }
    void PrintRatios() const {
        for (const char* set : kSets) {
            auto l = m_rates.find(std::string("BM_Lzss/") + set), z = m_rates.find(std::string("BM_Inflate/") + set);
            if (l != m_rates.end() && z != m_rates.end())
                std::printf("LZSS / inflate output rate, %-9s: %.2f x\n", set, l->second / z->second);
        }
    }

private:
    std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
