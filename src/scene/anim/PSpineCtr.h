#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "core/PSlt.h"
#include "engine/anim/Skeleton.h"
#include "engine/object/Node.h"

namespace engine {
class UiSkeleton;
}

namespace PModule {

class PNodeSpineBdl;

// What the scripts hand in to show a skeleton: its resources' base name, the animation to set
// and how, scale and facing.
struct AnimNode : base::Object {
    std::int32_t dir = 0;  // -1 mirrors horizontally
    std::int32_t id = 0;
    std::int32_t trackIndex = 0;
    std::int32_t reset = 0;  // 1: reset fully before setting `anim`
    std::int32_t loop = 0;
    std::int32_t loopArg = 0;
    std::string mat;   // material of a new UI skeleton node
    std::string name;  // base name of the resources
    std::string anim;  // empty: none
    float scaleX = 0;  // 0 counts as 1
    float scaleY = 0;
    std::string skinName;
};

struct AnimLine : base::Object {
    std::int32_t id = 0;
    std::int32_t trackIndex = 0;
    std::int32_t isMain = 0;
    std::int32_t loop = 0;
    std::int32_t loopArg = 0;
    std::vector<AnimNode> animNodes;
};

struct AnimGroup : base::Object {
    std::int32_t id = 0;
    std::int32_t loop = 0;
    std::int32_t loopArg = 0;
    std::vector<AnimLine> animLines;
};

// The scripts' entry to skeletal animation: shows skeletons on nodes or on new nodes, plays,
// stops, mixes and speeds up animations on tracks, switches skins, replaces slot pictures (and
// repacks the result), greys skeletons out and attaches completion and event callbacks. It keeps
// nothing itself: what it changes lives on the skeleton components, in the node's skeleton
// registry and in the custom data of the node's bundle.
class PSpineCtr : public PSlt {
public:
    using EntryCb = std::function<void(engine::SkeletonEntryPtr)>;
    using EventCb = std::function<void(engine::SkeletonEntryPtr, engine::SkeletonEvent)>;
    using Skel = engine::WorldSkeleton;
    using Graphic = engine::UiSkeleton;

    // Shows the skeleton described by `animNode` on the world or UI skeleton of `tr`; `tr`, or
    // null when it has none.
    static engine::Node* SetByNode(engine::Node* tr, const AnimNode& animNode, EntryCb callback = nullptr);
    static engine::Node* SetByNode(engine::Node* rootNode, const std::string& nodeName,
                                   const AnimNode& animNode, EntryCb callback = nullptr);
    static void SetByNode(Skel* sa, const AnimNode& animNode, EntryCb callback = nullptr);
    static void SetByNode(Graphic* sa, const AnimNode& animNode, EntryCb callback = nullptr);

    // `spineType` 1: a world skeleton node; anything else a UI skeleton node.
    static engine::Node* NewByNode(std::int32_t spineType, const AnimNode& animNode,
                                   EntryCb callback = nullptr, engine::Node* parent = nullptr);
    static engine::Node* NewByNode_Sa(const AnimNode& animNode, EntryCb callback = nullptr,
                                      engine::Node* parent = nullptr);
    static engine::Node* NewByNode_Sg(const AnimNode& animNode, EntryCb callback = nullptr,
                                      engine::Node* parent = nullptr);

    static bool PlayAnim(engine::Node* tr, const std::string& nodeName, const std::string& anim,
                         bool loop = false, EntryCb callback = nullptr, std::int32_t trackIndex = 0,
                         std::int32_t reset = 0, float startTime = 0);
    static bool PlayAnimNode(engine::Component* sa, const AnimNode& animNode);
    static bool PlayAnimNode(engine::Node* tr, const AnimNode& animNode);

    // The empty animation on the track, mixing out over `mixDuration`; the new entry.
    engine::SkeletonEntryPtr StopAnim(engine::Component* sa, std::int32_t trackIndex, float mixDuration);
    engine::SkeletonEntryPtr StopAnim(engine::Node* tr, std::int32_t trackIndex, float mixDuration);

    // Any skeleton component; other components are left alone.
    static void ResetAnim(engine::Component* c, bool reset = true);

    static bool CheckAnimDurning(engine::SkeletonState* state, const std::string& animName,
                                 std::int32_t trackId = 0);
    static std::optional<std::string> GetCurAnimName(engine::SkeletonState* state, std::int32_t trackId = 0);
    static void SetSpeedByName(engine::SkeletonState* anim, const std::string& name, float speed);
    static void MixDuration(engine::SkeletonState* animState, std::int32_t trackIndex, float time);
    static void SpineMix(engine::SkeletonState* animState, const std::string& beforeName,
                         const std::string& afterName, float time);

    // An empty name: the data's default skin.
    static void SetSkinByName(engine::Component* c, const std::string& skinName = "");
    static void SetSkinByName(engine::Node* t, const std::string& nodeName = "",
                              const std::string& skinName = "");

    // Replaces the picture of slot attachments in a new skin named `skinName` (a resource name
    // with a "." is a sprite, else an atlas region), optionally repacked into one texture. A call
    // that fails at any entry logs one message and applies nothing.
    static bool ChangeSlotRes(engine::Component* c, const std::string& resName, const std::string& slotName,
                              const std::string& attachName, const std::string& skinName, bool force = false,
                              bool repack = false);
    static bool ChangeSlotRes(engine::Component* c, const std::vector<std::string>& resNames,
                              const std::vector<std::string>& slotNames,
                              const std::vector<std::string>& attachNames, const std::string& skinName,
                              bool force = false, bool repack = false);
    static bool ChangeSlotRes(engine::Node* t, const std::string& nodeName, const std::string& resName,
                              const std::string& slotName, const std::string& attachName,
                              const std::string& skinName, bool force = false, bool repack = false);
    static bool ChangeSlotRes(engine::Node* t, const std::string& nodeName,
                              const std::vector<std::string>& resNames,
                              const std::vector<std::string>& slotNames,
                              const std::vector<std::string>& attachNames, const std::string& skinName,
                              bool force = false, bool repack = false);

    static void SetGray(engine::Component* sa, float value);
    static void SetGray(engine::Node* tr, const std::string& nodeName = "", float value = 1);
    // `recover` not 0 takes the override off again.
    static void ChangeMat(Skel* sa, const std::string& mat, std::int32_t recover = 0);
    static void ReloadDataAsset(Skel* sa);
    static void ReloadDataAsset(Graphic* sa);

    // Event callbacks for the events named `eventName`; the id, 0 when nothing was registered.
    static std::uint32_t AddEvent(engine::Component* sa, const std::string& eventName,
                                  EventCb callback = nullptr, bool unique = false);
    static std::uint32_t AddEvent(engine::Node* obj, const std::string& eventName, EventCb callback = nullptr,
                                  bool unique = false);
    // An animator-driven skeleton has no registry: the callback hears the skeleton's own events
    // (with no track entry) as the animator's pose passes their keys, and the id is the handler's
    // on that notification; it stays as long as the skeleton.
    static std::uint32_t AddEvent(engine::AnimatorSkeleton* sm, const std::string& eventName,
                                  EventCb callback = nullptr, bool unique = false);

    // The node's skeleton registry, the node bound (empty) when it had no bundle; null for a node
    // without a world or UI skeleton.
    static std::shared_ptr<PNodeSpineBdl> BindPNodeSpineBdl(engine::Node* obj);

    // Accepted and not played.
    static bool PlayAnimGroup(engine::SkeletonState* state, const AnimGroup& group);
    static bool PlayAnimLine(engine::SkeletonState* state, const AnimLine& line);

    // The world or UI skeleton of a node (the first such component), or null.
    static engine::Component* AnimStateCpnt(engine::Node* n);
    static engine::SkeletonState* StateOf(engine::Component* c);
    // Bones and slots back to their setup pose.
    static void SetupPose(engine::Component* c);
    // Any skeleton component of the node `nodeName` under `t` (empty: `t`), or null.
    static engine::Component* AnyCpnt(engine::Node* t, const std::string& nodeName);

private:
    // Registers `callback` to fire once, at the next completion of any entry on any track.
    static void OnceOnComplete(engine::Node* node, EntryCb callback);
    static void ScaleAndFacing(engine::Component* c, const AnimNode& animNode);
    static void Show(engine::Component* sa, const AnimNode& animNode, EntryCb callback);
    static engine::Node* Made(engine::Component* c, const AnimNode& animNode, EntryCb callback,
                              engine::Node* parent);
    static void Repack(engine::Component* c, engine::SkeletonSkinPtr& skin,
                       const engine::SkeletonSkinPtr& base, const engine::MaterialPtr& source);
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::AnimNode> : CopiedRecordConv<PModule::AnimNode> {};
template <>
struct Conv<PModule::AnimLine> : CopiedRecordConv<PModule::AnimLine> {};
template <>
struct Conv<PModule::AnimGroup> : CopiedRecordConv<PModule::AnimGroup> {};
}  // namespace base
