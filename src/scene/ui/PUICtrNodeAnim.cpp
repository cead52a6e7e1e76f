// The UI helper library's way to the animation packs and kinds.
#include "core/EngineExt.h"
#include "scene/anim/kinds/PNodeAnimCtr.h"
#include "scene/anim/kinds/PNodeAnimPack.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

// Gives the pack on t itself for an empty name, else the one on the named child, and nullptr for a
// null or destroyed node. The node methods below do nothing on nullptr, so their callers need not
// check first that the node or its pack exists.
std::shared_ptr<PNodeAnimPack> PackOf(engine::Node* t, const std::string& nodeName) {
    if (!t || !t->IsLive()) return nullptr;
    return nodeName.empty() ? t->GetComponent<PNodeAnimPack>()
                            : EngineExt::GetNodeFromChild<PNodeAnimPack>(t, nodeName);
}

}  // namespace

void PUICtr::NodeAnimResetAnim(engine::Node* t, const std::string& nodeName) {
    if (auto p = PackOf(t, nodeName)) p->RestAnim();
}

void PUICtr::NodeAnimPlayAnimByCfg(engine::Node* t, const std::string& nodeName, const std::string& cfg) {
    if (auto p = PackOf(t, nodeName)) p->PlayAnimByCfg(cfg);
}

void PUICtr::NodeAnimPlayPack(engine::Node* t, const std::string& nodeName, int cfgIdx, int idx) {
    if (auto p = PackOf(t, nodeName)) p->PlayAnimByCfgIdx(cfgIdx, idx);
}

void PUICtr::SetNodeAnimPlayPackIdx(engine::Node* t, const std::string& nodeName, int cfgIdx, int idx) {
    if (auto p = PackOf(t, nodeName)) p->SetNodeAnimPlayPackIdx(cfgIdx, idx);
}

// Without a pack the answer is -1; otherwise the pack's own index is passed on.
int PUICtr::GetNodeAnimPlayPackIdx(engine::Node* t, const std::string& nodeName, int cfgIdx) {
    auto p = PackOf(t, nodeName);
    return p ? p->GetPlayAnimIdx(cfgIdx) : -1;
}

// Needs no node: the queue call goes straight to the static PNodeAnimCtr, whose int result is
// handed back as it comes.
int PUICtr::NodeAnimSetArgsQueue(const std::string& cfg, int queueIdx, int instanceId, bool isB64) {
    return PNodeAnimCtr::SetArgsQueue(cfg, queueIdx, instanceId, isB64);
}

int PUICtr::NodeAnimSetArgsQueue(const std::vector<std::string>& arr, int queueIdx, int instanceId) {
    return PNodeAnimCtr::SetArgsQueue(arr, queueIdx, instanceId);
}

}  // namespace PModule
