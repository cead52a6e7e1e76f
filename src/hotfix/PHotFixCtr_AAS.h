#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/PSlt.h"
#include "engine/object/Routine.h"

namespace PModule {

// Trial operations on the asset system's catalogs, locations and downloads, beside the
// file-manifest update. Nothing in the framework calls them; scripts may.
class PHotFixCtr_AAS : public PSlt {
public:
    void LoadContentCatalogAsync_Test(const std::string& path) {}
    void CacheResources(const std::string& labelName) {}
    // Reads a catalog from the empty path; a catalog read that way would be registered, walked and
    // dropped again. The read never names a file, so nothing changes.
    void LoadContentCatalogAsync_Test();
    // The locations of `label`, then every asset there as a texture: "LoadAAS success" or
    // "LoadAAS unsuccess". The textures stay loaded.
    engine::Routine LoadResourceLocationsAsync_Test(std::string label);
    // The catalog update pass: initialise, check, update the catalogs that changed, measure and
    // download what their locators need, with its log lines.
    engine::Routine CheckUpdate();
};

// A content check with the shape of one, which always finds the content current.
class PHotFixCtr_AAS2 : public PSlt {
public:
    using IntCb = std::function<void(int)>;
    void CheckResource(IntCb callback, bool onlyCheck);
    void updateBasic(bool needChangeScene) {}
    // Waits one frame.
    engine::Routine changeToResourceUpdateScene();

    bool GetNeedUpdateRes() const { return needUpdateRes_; }
    void SetNeedUpdateRes(bool v) { needUpdateRes_ = v; }
    std::int64_t GetTotalDownSize() const { return totalDownSize_; }
    void SetTotalDownSize(std::int64_t v) { totalDownSize_ = v; }

private:
    bool needUpdateRes_ = false;
    std::int64_t totalDownSize_ = 0;
};

void RegisterHotFixAasTypes();

}  // namespace PModule
