// Fuzzes the layout reader: any bytes are read or refused, never more; a
// layout read is well formed, and its link reads back as the same figures.
#include "layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The figures with their numbers replaced by the order a scan meets them.
std::vector<int32_t> Renumbered(const std::vector<int32_t>& table)
{
    std::vector<int32_t> seen;
    std::vector<int32_t> out;
    for (int32_t figure : table) {
        size_t at = 0;
        while (at < seen.size() && seen[at] != figure)
            ++at;
        if (at == seen.size())
            seen.push_back(figure);
        out.push_back(static_cast<int32_t>(at) + 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TLayout layout;
    std::string reason;
    if (!ReadLayout(text, layout, reason)) {
        Check(!reason.empty());
        Check(layout.Side == 0 && layout.Table.empty());
        return 0;
    }
    Check(reason.empty());
    Check(SizeRefusal(layout.Side, layout.Side, layout.Stars).empty());
    Check(layout.Table.size() == static_cast<size_t>(layout.Side * layout.Side));
    for (int32_t figure : layout.Table)
        Check(figure >= 1 && figure <= layout.Side);

    const std::string link = LayoutLink(layout);
    TLayout back;
    Check(ReadLayout(link, back, reason));
    Check(back.Side == layout.Side && back.Stars == layout.Stars);
    Check(back.Table == Renumbered(layout.Table));
    Check(LayoutLink(back) == link);
    return 0;
}
