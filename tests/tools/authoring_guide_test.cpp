// The author's guide lists every script command in the order of the command table, each once,
// with its arguments, what it does and an example that uses it; a command added to the table
// without a row in the guide, or a row for a command that is not there, fails here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/script/command_table.h"
#include "support/test_support.h"

namespace {

struct Row {
    std::string name, example;
    size_t cells = 0;
};

// The rows "| `Name` | arguments | effect | `example` |" of the tables headed "| command |" in
// the section "## Script commands" (up to the next section of that level).
std::vector<Row> CommandRows(const std::string& guide) {
    std::vector<Row> rows;
    std::istringstream in(guide);
    std::string line;
    bool inside = false, table = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inside = line == "## Script commands";
        if (line.rfind("| command |", 0) == 0) table = true;
        if (line.empty()) table = false;
        if (!inside || !table || line.rfind("| `", 0) != 0) continue;
        Row row;
        const size_t end = line.find('`', 3);
        row.name = line.substr(3, end - 3);
        // Cells are split at bars that are not escaped.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '|' && (i == 0 || line[i - 1] != '\\')) ++row.cells;
        const size_t last = line.rfind("| `");
        if (last != 0) row.example = line.substr(last + 3, line.rfind('`') - last - 3);
        rows.push_back(row);
    }
    return rows;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

TEST(AuthoringGuide, ListsEveryCommandOfTheTableInItsOrderWithAnExample) {
    const std::string guide = testing_support::ReadFile(testing_support::SourceDir() / "docs" / "authoring.md");
    ASSERT_FALSE(guide.empty());
    const std::vector<Row> rows = CommandRows(guide);
    const game::CommandEntry* table = game::GetCommandTable();
    ASSERT_EQ(rows.size(), game::kCommandCount);
    for (size_t i = 0; i < game::kCommandCount; ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(rows[i].name, table[i].name);
        EXPECT_EQ(rows[i].cells, 5u);  // four cells: none left empty by a stray bar
        // The example runs this command: it opens with the tag (the closing tags and KW may
        // follow text).
        const std::string tag = "<" + std::string(table[i].name);
        const size_t at = rows[i].example.find('<');
        ASSERT_NE(at, std::string::npos) << rows[i].example;
        const std::string opened = rows[i].example.substr(at, tag.size());
        EXPECT_TRUE(SameIgnoringCase(opened, tag)) << rows[i].example;
        const char after = at + tag.size() < rows[i].example.size() ? rows[i].example[at + tag.size()] : '\0';
        EXPECT_TRUE(after == ' ' || after == '>') << rows[i].example;
    }
}

}  // namespace
