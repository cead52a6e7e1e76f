#pragma once

#include <algorithm>
#include <vector>

#include "engine/object/Node.h"
#include "engine/object/Object.h"

namespace PModule::LinkTargets {

// Adds a live target once: false when it is missing, gone or already bound.
template <class T>
bool Add(std::vector<engine::Ref<T>>& list, T* item) {
    if (!item || !item->IsLive()) return false;
    for (const auto& r : list)
        if (r.Raw() == item) return false;
    list.push_back(engine::Ref<T>::FromRaw(item));
    return true;
}

// False when it was not bound.
template <class T>
bool Drop(std::vector<engine::Ref<T>>& list, const T* item) {
    if (!item) return false;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Raw() == item; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// The component of a live node.
template <class T>
T* On(engine::Node* node) {
    return node && node->IsLive() ? node->GetComponent<T>().get() : nullptr;
}

}  // namespace PModule::LinkTargets
