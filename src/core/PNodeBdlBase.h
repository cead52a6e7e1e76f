#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "engine/object/Component.h"

namespace PModule {

// Base of the framework's node components: a destroy-once flag, a destroy step that runs both
// when the component is destroyed and when the application quits, and custom data by text key.
class PNodeBdlBase : public engine::Component {
public:
    // Keys under which other parts of the framework keep per-node values.
    struct CustomDataKey {
        static inline const std::string PNodeEvent_ButtonCb = "PNodeEvent_ButtonCb";
        static inline const std::string PNodeCtr_DebugKey = "PNodeCtr_DebugKey";
        static inline const std::string EngineExt_ColorRollback = "EngineExt_ColorRollback";
        // The material and texture of the node's last skin repack, owned by the node.
        static inline const std::string RepackedSkinMat = "repackedskin_mat";
        static inline const std::string RepackedSkinAtlas = "repackedskin_atlas";
    };

    // Adds the pair; a present key keeps its value (and gives false) when `unique` is set,
    // otherwise it is overwritten.
    bool SetCustomData(const std::string& key, base::Value value, bool unique = false);
    // The value of a present key (removed with `isRemove`); none and false otherwise.
    bool TryGetCustomData(std::string_view key, base::Value& value, bool isRemove = false);
    // An empty key clears the whole store; false when there is no store or no such key.
    bool ClearCustomData(std::string_view key);

    // The destroy step. Derived classes run this base step first and guard the rest of their
    // teardown with m_IsDestroy.
    virtual void DestroyBdl();

    void OnDestroy() override { DestroyBdl(); }
    void OnApplicationQuit() override { DestroyBdl(); }

    bool m_IsDestroy = false;

protected:
    std::unique_ptr<base::Dict> customData;
};

}  // namespace PModule
