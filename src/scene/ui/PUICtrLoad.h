#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/PSltCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PUICtr.h"

// How the UI helper library's setters load the assets they are given by file name.
namespace PModule::uiload {

// Loads at once; null without a resource manager.
template <class T>
std::shared_ptr<T> LoadNow(const std::string& fileName, int resType, const std::string& suffix = "") {
    auto res = PSltCtr::Slt<PResCtr>(true);
    return res ? res->LoadRes<T>(fileName, resType, suffix) : nullptr;
}

// Starts an asynchronous load; false (nothing started) without a resource manager.
template <class T>
bool LoadLater(const std::string& fileName, int resType, const std::string& suffix,
               std::function<void(std::shared_ptr<T>)> handler, PUICtr::PercentCb percentCb) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return false;
    res->LoadRes<T>(fileName, resType, suffix, std::move(handler), std::move(percentCb));
    return true;
}

}  // namespace PModule::uiload
