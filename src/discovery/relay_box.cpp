/*
 * A non-empty text not yet listed is inserted at its upper_bound, which keeps a sorted list
 * sorted.
 */
#include "discovery/relay_box.h"

#include <algorithm>

namespace nodequest {

void ComboBox1Exit(RelayBox& box) {
    if (box.text.empty() || std::find(box.items.begin(), box.items.end(), box.text) != box.items.end()) {
        return;
    }
    box.items.insert(std::upper_bound(box.items.begin(), box.items.end(), box.text), box.text);
}

}  // namespace nodequest
