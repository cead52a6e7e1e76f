#pragma once

#include <functional>
#include <memory>

#include "base/Bind.h"
#include "core/PNodeBdlBase.h"
#include "engine/object/Node.h"

namespace PModule {

// Forwards a node's lifecycle (created, becomes active, first frame, becomes inactive,
// destroyed) to plain callbacks that take the node; the code-side twin of the node bundle.
class PNodeEvent : public PNodeBdlBase {
public:
    using NodeCb = std::function<void(engine::Ref<engine::Node>)>;

    struct PNodeEventArgs : base::Object {
        NodeCb funcAwake;
        NodeCb funcStart;
        NodeCb funcOnEnable;
        NodeCb funcOnDisable;
        NodeCb funcOnDestroy;
        // Binding to an existing component: true replaces its callbacks, false adds to them.
        bool isUnique = false;
    };

    // Arguments for a component being created on an active node (taken in its creation step).
    static PNodeEventArgs pendingEventArgs;
    PNodeEventArgs eventArgs;

    // The node's component after giving it `args`, added when the node has none.
    static std::shared_ptr<PNodeEvent> AddPNodeEvent(engine::Node* t, const PNodeEventArgs& args);
    static std::shared_ptr<PNodeEvent> GetPNodeEvent(engine::Node* t);
    // Merges into an existing component: the enable, disable and destroy callbacks.
    void BindEventArgs(const PNodeEventArgs& args);
    void DestroyBdl() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static void ClearCallbacks(PNodeEventArgs& a);
    void Call(const NodeCb& cb);
    // Given its arguments when added to an inactive node, so that nothing added in between can
    // take them from the shared slot.
    bool ownArgs_ = false;
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::PNodeEvent::PNodeEventArgs> : CopiedRecordConv<PModule::PNodeEvent::PNodeEventArgs> {};
}  // namespace base
