#pragma once

#include <memory>
#include <string>
#include <vector>

namespace PModule {

class LuaTable;

// One item of a recyclable list: the script's table, and the two fields the list reads of it,
// taken when the item enters the list (its data set, an insert or a change).
struct RecycItem {
    std::shared_ptr<LuaTable> table;
    std::string prefabName;  // empty when absent or not a text
    bool needDynSize = false;
};
using RecycItemList = std::vector<RecycItem>;

}  // namespace PModule
