#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "core/PSlt.h"
#include "engine/object/Node.h"

namespace PModule {

class PNodeBdl;

// Puts node bundles on nodes and binds them. A bundle added to an active node is created inside
// the add call, before the caller can hand it anything, so the arguments wait in a pending slot
// that the new bundle takes. Also the debug keyboard shortcuts on a node's update lists.
class PNodeCtr : public PSlt {
public:
    // Which scheduling components a bundle gets (bits).
    enum class ComponentFlag : int { None = 0, PNodeScheduleBdl = 1, PNodeUpdateBdl = 2 };

    using EndCallback = std::function<void(engine::Ref<engine::Node>, std::string)>;
    using StartCallback = std::function<void()>;

    // The arguments of a binding.
    struct PNodeArgs : base::Object {
        std::string pnlName;
        ComponentFlag componentFlag = ComponentFlag::None;
        std::optional<std::string> srcName;  // the Lua class; none is not the empty text
        EndCallback endCallback;
        StartCallback startCallback;
    };

    PNodeArgs pendingArgs;

    // The node's bundle after one Init with `pNodeArgs`; null when no bundle could be added.
    std::shared_ptr<PNodeBdl> BindSrc(engine::Node* pnlObj, const PNodeArgs& pNodeArgs);
    // The bound bundle of the child at the "/"-separated path, made (empty, at the parent's
    // origin) when missing.
    std::shared_ptr<PNodeBdl> BindSrcChild(engine::Node* t, const PNodeArgs& args,
                                           const std::string& nodeName);
    // The pending arguments; the slot is reset but for the panel name.
    PNodeArgs GetPNodeArg();

    using KeyCallback = std::function<void(std::string)>;
    // Adds (replacing the node's earlier watcher) or removes the keyboard shortcut watcher on the
    // update lists of `t`; nothing for a node without update lists.
    void AddKeyCodeLocal(bool isAdd, engine::Node* t, const std::vector<std::string>& keys,
                         KeyCallback callback);
    // The same on the node of the routine controller.
    void AddKeyCodeGlobal(bool isAdd, const std::vector<std::string>& keys, KeyCallback callback);

    void OnDestroySlt() override;

private:
    static void ResetPending(PNodeArgs& a);
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::PNodeCtr::PNodeArgs> : CopiedRecordConv<PModule::PNodeCtr::PNodeArgs> {};
}  // namespace base
