// One script tag as its command sees it: the command name and the argument texts, split once
// by the interpreter when the tag is run, and the rule by which a numeric argument may name a
// variable. The variables live above this floor, so the view carries a resolver instead.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace game {

/// Resolves a numeric argument (a variable's value or a decimal number).
using NumberResolver = std::function<int(const std::string&)>;

class TagView {
public:
    TagView() = default;
    /// name: the command name; args: the argument texts as the parser trims them, one per
    /// argument the tag counts; number: the resolver of Number (none reads every number as 0).
    TagView(std::string name, std::vector<std::string> args, NumberResolver number);

    const std::string& Name() const { return m_name; }
    /// The argument count (0 to 50).
    int Count() const { return static_cast<int>(m_args.size()); }
    /// Argument `index` (from 0) as text; empty when the tag has no such argument.
    const std::string& Text(int index) const;
    const char* Arg(int index) const { return Text(index).c_str(); }
    /// Arguments from..from + count - 1 (missing ones empty).
    std::vector<std::string> Args(int from, int count) const;
    /// Argument `index` resolved as a number.
    int Number(int index) const;
    /// Whether argument `index` equals keyword without regard to the case of single-byte letters.
    bool Is(int index, const char* keyword) const;
    bool IsOn(int index) const { return Is(index, "ON"); }
    const NumberResolver& Resolver() const { return m_number; }

private:
    std::string m_name;
    std::vector<std::string> m_args;
    NumberResolver m_number;
};

}  // namespace game
