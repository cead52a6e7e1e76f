/*
 * Starts or queues frame sequences on a given player or on one found under a node. The node
 * templates in the header use Find for the player and, when an asset is named, UseAsset before
 * playing.
 */
#include "scene/anim/PAnimFrameCtr.h"

#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "res/manager/PResCtr.h"

namespace PModule {

bool PAnimFrameCtr::PlayAnim(PAnimFrame* c, const std::string& anim, Cb callback, float loopTime,
                             float startTime) {
    return c && c->IsLive() && c->PlayAnim(anim, std::move(callback), loopTime, startTime);
}

bool PAnimFrameCtr::AddAnim(PAnimFrame* c, const std::string& anim, Cb callback, float loopTime,
                            float startTime) {
    return c && c->IsLive() && c->AddAnim(anim, std::move(callback), loopTime, startTime);
}

template <class T>
std::shared_ptr<T> PAnimFrameCtr::Find(engine::Node* tr, const std::string& nodeName) {
    if (!tr || !tr->IsLive()) return nullptr;
    return EngineExt::GetNodeFromChild<T>(tr, nodeName);
}

// The body of Find is in this file, so each player type used with the templates needs its own
// instantiation here or linking fails.
template std::shared_ptr<PAnimFrameImage> PAnimFrameCtr::Find<PAnimFrameImage>(engine::Node*,
                                                                               const std::string&);
template std::shared_ptr<PAnimFrameSpriteRender> PAnimFrameCtr::Find<PAnimFrameSpriteRender>(
    engine::Node*, const std::string&);

bool PAnimFrameCtr::UseAsset(PAnimFrame& c, const std::string& assetName) {
    // An asset already in place is not loaded again.
    if (c.config && c.config->GetName() == assetName) return true;
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto asset = res ? res->LoadRes<PAnimFrameAsset>(assetName + ".asset", 0) : nullptr;
    // A failed load keeps the old asset, and the caller then plays nothing.
    if (!asset) return false;
    // A running play is a copy and is not touched by the swap.
    c.config = std::move(asset);
    return true;
}

}  // namespace PModule
