#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// The relay box's first entry in English: the box names no relay address.
inline constexpr std::string_view kRelayPlaceholder = "<Customized>";

// The relay address box: a sorted list of addresses and the text being edited.
struct RelayBox {
    std::vector<std::string> items{std::string(kRelayPlaceholder)};
    std::string text = "192.168.0.0";
};

// Leaving the relay box (or the adapter selector): a new, non-empty text joins the sorted list.
void ComboBox1Exit(RelayBox& box);

}  // namespace nodequest
