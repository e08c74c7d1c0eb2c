// One script tag as its command sees it.
#include "game/task/tag_view.h"

#include <cstddef>

#include "game/resources/definition_table.h"

namespace game {

// Holds one tag's name, its argument texts and the resolver for numbers. The other argument
// readers all go through Text, so a missing argument reaches them as an empty string and needs no
// check by the caller.
TagView::TagView(std::string name, std::vector<std::string> args, NumberResolver number)
    : m_name(std::move(name)), m_args(std::move(args)), m_number(std::move(number)) {}

const std::string& TagView::Text(int index) const {
    // Static because Text returns a reference, which must stay valid after the call.
    static const std::string kEmpty;
    return index >= 0 && index < Count() ? m_args[static_cast<std::size_t>(index)] : kEmpty;
}

std::vector<std::string> TagView::Args(int from, int count) const {
    std::vector<std::string> args;
    // The result has exactly count entries: with two arguments, Args(1, 3) gives the second one
    // and two empty texts.
    for (int i = 0; i < count; ++i) args.push_back(Text(from + i));
    return args;
}

// Calling an empty std::function would throw, hence the test.
int TagView::Number(int index) const { return m_number ? m_number(Text(index)) : 0; }

bool TagView::Is(int index, const char* keyword) const {
    // The largest size_t sets no length limit, so the whole texts are compared.
    return EqualsNoCaseN(Text(index).c_str(), keyword, static_cast<std::size_t>(-1));
}

}  // namespace game
