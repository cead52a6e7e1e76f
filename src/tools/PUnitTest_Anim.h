#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/render/VirtualCamera.h"

namespace PModule {

// One character of the bench: its animation or trigger names in button order and its node
// template, whose name names the character.
struct PUnitTest_AnimItem : base::Object {
    std::vector<std::string> anim;
    engine::Ref<engine::Node> animObj;
};
using PUnitTest_AnimItemPtr = std::shared_ptr<PUnitTest_AnimItem>;

// Previews character animations: one copy of each character in a grid under a root node, one of
// them the target (the others on the hidden layer, a virtual camera following it), animations
// played on the target or on every character by trigger or on skeleton track 0.
class PUnitTest_Anim : public engine::Component {
public:
    static constexpr const char* kHideLayer = "Water";
    static constexpr const char* kRootName = "Obj_HeroRoot";
    static constexpr const char* kCopyPrefix = "prefab_hero_";
    static constexpr const char* kCamPrefix = "CMVCam_";

    std::int32_t maxAnimNum = 0;
    engine::Ref<engine::Node> rootNode;
    std::vector<PUnitTest_AnimItemPtr> objs;
    engine::Ref<engine::Node> tarObj;
    std::int32_t m_ColNum = 5;
    engine::Int2 m_Padding{0, 0};

    engine::Node* GetRootNode();
    std::vector<engine::Node*> GetAnimObjs();
    engine::Node* GetAnimObjByName(const std::string& name);
    PUnitTest_AnimItemPtr GetAnimItem(const std::string& tarName) const;
    engine::Node* RefreshAnimObjs(const std::string& tarName = "");
    void RefreshAnimObjsPos();
    engine::Node* GetOrCreateTarObj(const std::string& tarName);
    void SetTarget(const std::string& nm);
    void SetTargetByName(const std::string& tarName);
    // "fileId$anim[$loop]": fileId the 1-based position of a copy, loop "1" for a looping
    // skeleton animation.
    void PlayAnim(const std::string& argsStr = "");
    void PlayAnim_Tar(const std::string& anim, engine::Node* tar = nullptr);
    void PlayAnim_All(std::int32_t idx);
    static engine::VirtualCamera* GetCam(std::int32_t id);
    static void SetCamPriority(std::int32_t id);

    // The bench of the loaded scenes (the first one), or null.
    static PUnitTest_Anim* Find();

private:
    std::int32_t Columns() const { return m_ColNum <= 0 ? 1 : m_ColNum; }
};

}  // namespace PModule
