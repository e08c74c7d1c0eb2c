// The floor plan of the source tree: every folder of src/ stands on a floor, and a folder may use
// only folders on its own floor or below it, through its includes and through its module's CMake
// dependencies, with no cycle anywhere. The outside libraries that only the platform layer may see
// are checked the same way. A new folder must be given its floor here before it builds green.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Lowest floor first. Folders on one floor may use each other as long as no cycle forms.
const std::map<std::string, int> kFloors = {
    {"base", 0},
    {"engine/platform", 1},
    {"engine/platform/audio", 2},
    {"engine/platform/fonts", 2},
    {"engine/platform/movie", 2},
    {"engine/platform/headless", 3},
    {"engine/platform/sdl", 3},
    {"engine/log", 4},
    {"engine/task", 4},
    {"engine/input", 5},
    {"engine/window", 5},
    {"engine/archive", 5},
    {"engine/graphics", 6},
    {"engine/sound", 6},
    {"engine/graphics/blit", 7},
    {"engine/app", 8},
    {"game/resources", 10},
    {"game/task", 11},
    {"game/scene", 12},
    {"game/text", 12},
    {"game/message", 13},
    {"game/effects", 13},
    {"game/sound", 13},
    {"game/movie", 13},
    {"game/screens", 14},
    {"game/backlog", 14},
    {"game/extras", 14},
    {"game/debug", 14},
    {"game/script", 15},
    {"game/save", 16},
    {"game/app", 17},
    {"", 20},  // src/main.cpp
};

// Outside headers (by the start of their names) that one folder alone may include (the platform layer's backends and
// codecs).
struct PrivateLibrary {
    const char* prefix;
    const char* folder;
};
constexpr PrivateLibrary kPrivateLibraries[] = {
    {"SDL", "engine/platform/sdl"},           {"mpg123.h", "engine/platform/audio"},
    {"ft2build.h", "engine/platform/fonts"},  {"freetype/", "engine/platform/fonts"},
    {"fontconfig/", "engine/platform/fonts"}, {"hb.h", "engine/platform/fonts"},
    {"hb-", "engine/platform/fonts"},         {"libav", "engine/platform/movie"},
    {"libsw", "engine/platform/movie"},
};

fs::path Src() { return testing_support::SourceDir() / "src"; }

std::string FolderOf(const fs::path& file) {
    return fs::relative(file.parent_path(), Src()).generic_string() == "."
               ? std::string()
               : fs::relative(file.parent_path(), Src()).generic_string();
}

std::vector<fs::path> Files(const std::function<bool(const fs::path&)>& wanted) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Src()))
        if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path());
    return files;
}

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// Edges folder -> folder, each with one example of where it comes from.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

Graph IncludeGraph() {
    Graph graph;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::path& file : Files(IsSource)) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const fs::path target = Src() / m[1].str();
            if (!fs::exists(target)) continue;  // a header beside the file, or a system one
            const std::string from = FolderOf(file), to = FolderOf(target);
            if (from != to) graph[from].emplace(to, fs::relative(file, Src()).generic_string());
        }
    }
    return graph;
}

struct Module {
    std::string folder;
    std::vector<std::string> deps;
};

std::map<std::string, Module> Modules() {
    std::map<std::string, Module> modules;
    const std::regex call(R"(lumo_module\(\s*([A-Za-z0-9_]+)([^)]*)\))");
    for (const fs::path& file : Files([](const fs::path& p) { return p.filename() == "CMakeLists.txt"; })) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it) {
            Module module{FolderOf(file), {}};
            std::istringstream words((*it)[2].str());
            std::string word;
            bool in_deps = false;
            while (words >> word) {
                if (word == "DEPS" || word == "SOURCES" || word == "PKG") {
                    in_deps = word == "DEPS";
                    continue;
                }
                if (in_deps) module.deps.push_back(word);
            }
            modules[(*it)[1].str()] = module;
        }
    }
    return modules;
}

int FloorOf(const std::string& folder) {
    auto it = kFloors.find(folder);
    return it == kFloors.end() ? -1 : it->second;
}

// A cycle as "a -> b -> a", or empty.
std::string FindCycle(const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string found;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        auto it = edges.find(node);
        if (it != edges.end())
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p) found += *p + " -> ";
                    found += next;
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        path.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : edges)
        if (state[node] == 0 && visit(node)) return found;
    return {};
}

TEST(Floors, EveryFolderHasAFloor) {
    std::set<std::string> folders;
    for (const fs::path& file : Files(IsSource)) folders.insert(FolderOf(file));
    for (const std::string& folder : folders)
        EXPECT_NE(FloorOf(folder), -1) << "src/" << folder << " has no floor in the floor plan";
}

TEST(Floors, IncludesPointDownOrAcrossWithoutCycles) {
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& [from, targets] : IncludeGraph())
        for (const auto& [to, example] : targets) {
            edges[from].insert(to);
            EXPECT_LE(FloorOf(to), FloorOf(from))
                << example << " includes from src/" << to << ", a floor above src/" << from;
        }
    EXPECT_EQ(FindCycle(edges), "") << "folders include each other in a circle";
}

TEST(Floors, ModuleDependenciesPointDownWithoutCyclesAndCoverTheIncludes) {
    const auto modules = Modules();
    std::map<std::string, std::string> module_of_folder;
    for (const auto& [name, module] : modules) module_of_folder[module.folder] = name;

    std::map<std::string, std::set<std::string>> edges;
    for (const auto& [name, module] : modules)
        for (const std::string& dep : module.deps) {
            auto it = modules.find(dep);
            if (it == modules.end()) continue;  // an outside library
            edges[name].insert(dep);
            EXPECT_LE(FloorOf(it->second.folder), FloorOf(module.folder))
                << name << " depends on " << dep << ", a floor above it";
        }
    EXPECT_EQ(FindCycle(edges), "") << "modules depend on each other in a circle";

    // What a folder includes from another folder must be reachable through its dependencies,
    // or the program links only by the luck of the link order.
    std::function<void(const std::string&, std::set<std::string>&)> reach = [&](const std::string& m,
                                                                                std::set<std::string>& seen) {
        for (const std::string& dep : edges[m])
            if (seen.insert(dep).second) reach(dep, seen);
    };
    for (const auto& [from, targets] : IncludeGraph()) {
        auto self = module_of_folder.find(from);
        if (self == module_of_folder.end()) continue;  // src/main.cpp links everything
        std::set<std::string> reachable;
        reach(self->second, reachable);
        for (const auto& [to, example] : targets) {
            auto target = module_of_folder.find(to);
            if (target == module_of_folder.end()) continue;
            EXPECT_TRUE(reachable.count(target->second)) << example << " includes from src/" << to << " but "
                                                         << self->second << " does not depend on " << target->second;
        }
    }
}

TEST(Floors, OutsideLibrariesStayInThePlatformLayer) {
    const std::regex include(R"(^\s*#\s*include\s*<([^>]+)>)");
    for (const fs::path& file : Files(IsSource)) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1].str();
            for (const PrivateLibrary& lib : kPrivateLibraries) {
                if (header.rfind(lib.prefix, 0) == 0) {
                    EXPECT_EQ(FolderOf(file), lib.folder)
                        << fs::relative(file, Src()).generic_string() << " includes <" << header << ">";
                }
            }
        }
    }
}

}  // namespace
