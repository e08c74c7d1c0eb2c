// The archive members' LZSS decoder against zlib's inflate on the same data: a picture as
// the game stores it (24-bit pixel rows), Shift-JIS text, and a mix of both with machine
// code. Both decode into a buffer allocated once; the figure is the output rate. At the end
// the ratio LZSS / inflate is printed per data set.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/lzss.h"
#include "engine/platform/cp932.h"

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
    image.format = PNG_FORMAT_BGR;   // what a 24-bit bitmap holds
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
    for (const char* path : {"/usr/share/doc/valgrind/html/images/dh-tree.png", "/usr/share/info/gnupg-module-overview.png",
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
        const std::string line = platform::Utf8ToCp932("\xe3\x81\x93\xe3\x82\x8c\xe3\x81\xaf\xe5\x8f\xb0\xe6\x9c\xac"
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
        for (size_t i = 0; i < text.size(); ++i) out.push_back(i % 997 == 0 ? static_cast<uint8_t>('0' + copy % 10) : text[i]);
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

struct DataSet {
    Bytes plain, lzss, deflated;
};

const DataSet& Data(const std::string& name) {
    static std::map<std::string, DataSet> sets;
    auto it = sets.find(name);
    if (it != sets.end()) return it->second;
    DataSet d;
    d.plain = name == "picture" ? Picture() : name == "sjis_text" ? ShiftJisText() : Mix();
    d.lzss = engine::LzssEncode(d.plain);
    uLongf len = compressBound(d.plain.size());
    d.deflated.resize(len);
    compress2(d.deflated.data(), &len, d.plain.data(), d.plain.size(), 6);
    d.deflated.resize(len);
    return sets.emplace(name, std::move(d)).first->second;
}

void BM_Lzss(benchmark::State& state, const char* name) {
    const DataSet& d = Data(name);
    Bytes out(d.plain.size());
    for (auto _ : state) {
        const size_t n = engine::LzssDecode(d.lzss, out);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    if (out != d.plain) state.SkipWithError("LZSS output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.plain.size()));
    state.counters["ratio%"] = 100.0 * d.lzss.size() / d.plain.size();
}

void BM_Inflate(benchmark::State& state, const char* name) {
    const DataSet& d = Data(name);
    Bytes out(d.plain.size());
    z_stream zs{};
    inflateInit(&zs);
    for (auto _ : state) {
        inflateReset(&zs);
        zs.next_in = const_cast<Bytef*>(d.deflated.data());
        zs.avail_in = static_cast<uInt>(d.deflated.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        benchmark::DoNotOptimize(inflate(&zs, Z_FINISH));
        benchmark::ClobberMemory();
    }
    inflateEnd(&zs);
    if (out != d.plain) state.SkipWithError("inflate output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.plain.size()));
    state.counters["ratio%"] = 100.0 * d.deflated.size() / d.plain.size();
}

BENCHMARK_CAPTURE(BM_Lzss, picture, "picture");
BENCHMARK_CAPTURE(BM_Inflate, picture, "picture");
BENCHMARK_CAPTURE(BM_Lzss, sjis_text, "sjis_text");
BENCHMARK_CAPTURE(BM_Inflate, sjis_text, "sjis_text");
BENCHMARK_CAPTURE(BM_Lzss, mix, "mix");
BENCHMARK_CAPTURE(BM_Inflate, mix, "mix");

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
        for (const char* set : {"picture", "sjis_text", "mix"}) {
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
