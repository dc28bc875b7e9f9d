/*
 * Computes the grid's column titles and pixel widths. Titles come from the catalogue's eight
 * default keys, or in command-file mode from the first seven plus one per command section;
 * DesignColumnWidths follows the same layout for widths. WithMinimumWidths raises columns to their
 * minimums and takes the extra pixels back from roomy columns. ColumnShares turns widths into
 * fractions that ResizedColumnWidths later multiplies by the grid width, so the shares must come
 * from the same column layout as the widths they resize.
 */
#include "ui/grid_columns.h"

#include <algorithm>

namespace nodequest {
namespace {

// These are the columns kept in command-file mode, where the eighth, Firmware, is replaced by the
// command columns.
constexpr int kBaseColumnCount = 7;
constexpr int kDefaultTitleKeys[] = {item_key::kModel, item_key::kProject, item_key::kName,
                                     item_key::kIp,    item_key::kPort,    item_key::kNetmask,
                                     item_key::kMac,   item_key::kFirmware};
// There is one design width per title key, in the same order as kDefaultTitleKeys.
constexpr int kDesignWidths[] = {109, 120, 169, 97, 27, 95, 142, 111};
constexpr int kGridDefaultWidth = 64;
constexpr int kScrollBarAllowance = 20;

}  // namespace

std::vector<std::string> DefaultColumnTitles(const MessageCatalogue& catalogue) {
    std::vector<std::string> titles;
    for (const int key : kDefaultTitleKeys) {
        titles.push_back(catalogue.item(key));
    }
    return titles;
}

std::vector<std::string> GridTitles(const MessageCatalogue& catalogue, bool commandFileMode,
                                    const std::vector<std::string>& commandSectionNames) {
    auto titles = DefaultColumnTitles(catalogue);
    if (commandFileMode) {
        // The resize drops Firmware, so with no sections a command-file grid has seven titles.
        titles.resize(kBaseColumnCount);
        titles.insert(titles.end(), commandSectionNames.begin(), commandSectionNames.end());
    }
    return titles;
}

void WriteTitles(GridModel& grid, const std::vector<std::string>& titles) {
    grid.setColumnCount(static_cast<int>(titles.size()));
    for (std::size_t column = 0; column < titles.size(); ++column) {
        grid.setCell(static_cast<int>(column), 0, titles[column]);
    }
}

std::vector<int> DesignColumnWidths(bool commandFileMode, int commandSectionCount) {
    std::vector<int> widths(std::begin(kDesignWidths), std::end(kDesignWidths));
    if (commandFileMode) {
        widths.resize(kBaseColumnCount);
        // A negative section count is treated as zero.
        widths.insert(widths.end(), std::max(commandSectionCount, 0), kGridDefaultWidth);
    }
    return widths;
}

std::vector<int> WithMinimumWidths(std::vector<int> widths, const std::vector<int>& minimums) {
    const auto minimumOf = [&minimums](std::size_t column) {
        return column < minimums.size() ? minimums[column] : 0;
    };
    // Counts the pixels added to raise columns, which the loop below takes back. Example: widths
    // {100, 40} with minimums {50, 60}: column 1 rises to 60 and missing is 20; column 0 has room
    // 50, so 20 (the smaller of 20 and 25) is taken, giving {80, 60}.
    int missing = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        missing += std::max(0, minimumOf(column) - widths[column]);
        widths[column] = std::max(widths[column], minimumOf(column));
    }
    while (missing > 0) {
        std::size_t roomiest = 0;
        int room = 0;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            // The strict comparison keeps the first column when two have equal room.
            if (widths[column] - minimumOf(column) > room) {
                roomiest = column;
                room = widths[column] - minimumOf(column);
            }
        }
        // When no column is above its minimum, the row stays wider than before rather than pushing
        // any column below its minimum.
        if (room == 0) {
            break;
        }
        // Taking half the room at a time spreads the cut across columns, and the minimum of 1
        // pixel guarantees progress when the room is 1.
        const int taken = std::min(missing, std::max(1, room / 2));
        widths[roomiest] -= taken;
        missing -= taken;
    }
    return widths;
}

std::vector<float> ColumnShares(const std::vector<int>& widths, Log& log) {
    int sum = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        sum += widths[column];
        log.printf("Col[%d] - (%d, %d)\n", static_cast<int>(column), widths[column], sum);
    }
    std::vector<float> shares;
    // A zero or negative sum gives no shares, which later leaves ResizedColumnWidths changing
    // nothing.
    if (sum < 1) {
        return shares;
    }
    for (std::size_t column = 0; column < widths.size(); ++column) {
        shares.push_back(static_cast<float>(widths[column]) / static_cast<float>(sum));
        log.printf("Col[%d] - (%d, %d, %f)\n", static_cast<int>(column), widths[column], sum, shares.back());
    }
    return shares;
}

std::vector<int> ResizedColumnWidths(const std::vector<float>& shares, std::vector<int> widths, int gridWidth,
                                     int visibleRowCount, int rowCount) {
    // Example: share 0.25, grid width 420, 30 visible rows and 10 rows give usable 400 and a width
    // of 100.
    const int usable = visibleRowCount > rowCount ? gridWidth - kScrollBarAllowance : gridWidth;
    // Only columns present in both vectors are touched; any extra widths keep their value.
    const std::size_t count = std::min(shares.size(), widths.size());
    for (std::size_t column = 0; column < count; ++column) {
        if (shares[column] > 0) {
            // Because each width is truncated, the widths can sum to a few pixels less than
            // usable.
            widths[column] = static_cast<int>(shares[column] * static_cast<float>(usable));
        }
    }
    return widths;
}

}  // namespace nodequest
