/*
 * Gathers the tree-building names of servers::hotfix under hftest and adds a reader for the path
 * lists of task records.
 */
#pragma once

#include <string>
#include <vector>

#include "HotFixTrees.h"
#include "base/Value.h"

namespace hftest {

using servers::hotfix::B;
using servers::hotfix::File;
using servers::hotfix::Form;
using servers::hotfix::MainManifest;
using servers::hotfix::S;
using servers::hotfix::Section;
using servers::hotfix::Stored;
using servers::hotfix::Tree;
using servers::hotfix::WriteTree;

// The paths of a list in a task record.
inline std::vector<std::string> Paths(const base::DictPtr& rec, const char* key) {
    std::vector<std::string> out;
    // An entry is either an object with a "path" or the path itself; the order of the list is
    // kept.
    for (const base::Value& v : *rec->Get(key).AsList())
        out.push_back(v.IsDict() ? v.AsDict()->Get("path").AsString() : v.AsString());
    return out;
}

}  // namespace hftest
