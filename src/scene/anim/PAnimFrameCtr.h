#pragma once

#include <memory>
#include <string>

#include "core/PSlt.h"
#include "scene/anim/PAnimFrame.h"

namespace PModule {

// Plays frame sequences on the players found under a node by name ("" is the node itself),
// loading a frame asset by name when the player's is another.
class PAnimFrameCtr : public PSlt {
public:
    using Cb = PAnimFrame::Cb;

    static bool PlayAnim(PAnimFrame* c, const std::string& anim, Cb callback = nullptr, float loopTime = -1,
                         float startTime = -1);
    static bool AddAnim(PAnimFrame* c, const std::string& anim, Cb callback = nullptr, float loopTime = -1,
                        float startTime = -1);

    template <class T>
    static bool PlayAnim(engine::Node* tr, const std::string& nodeName, const std::string& anim,
                         Cb callback = nullptr, float loopTime = -1, float startTime = -1) {
        auto c = Find<T>(tr, nodeName);
        return c && c->PlayAnim(anim, std::move(callback), loopTime, startTime);
    }
    template <class T>
    static bool AddAnim(engine::Node* tr, const std::string& nodeName, const std::string& anim,
                        Cb callback = nullptr, float loopTime = -1, float startTime = -1) {
        auto c = Find<T>(tr, nodeName);
        return c && c->AddAnim(anim, std::move(callback), loopTime, startTime);
    }
    // Loads "<assetName>.asset" first when the player has no frame asset of that name.
    template <class T>
    static bool PlayAnim(engine::Node* tr, const std::string& nodeName, const std::string& assetName,
                         const std::string& anim, Cb callback = nullptr, float loopTime = -1,
                         float startTime = -1) {
        auto c = Find<T>(tr, nodeName);
        return c && UseAsset(*c, assetName) && c->PlayAnim(anim, std::move(callback), loopTime, startTime);
    }
    template <class T>
    static std::shared_ptr<T> Find(engine::Node* tr, const std::string& nodeName);

    static bool UseAsset(PAnimFrame& c, const std::string& assetName);
};

}  // namespace PModule
