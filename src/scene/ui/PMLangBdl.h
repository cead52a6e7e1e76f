#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/PNodeBdlBase.h"
#include "engine/object/Node.h"
#include "lua/PLuaCtr.h"

namespace PModule {

// Localises the texts, images, buttons and sounds its node template names, once when it wakes
// and again on every language change. Each entry's `type` is "label", "image", "button",
// "labelSplit" or "audio"; it acts on `obj` and on the further nodes of `arg5`, which scripts
// can extend by the entry's `name`.
class PMLangBdl : public PNodeBdlBase {
public:
    std::vector<std::shared_ptr<Injection>> injections;

    void Awake() override;
    void DestroyBdl() override;

    void InitLang();
    void OnChangeLangId(const std::string& nname, std::uint32_t nid, const base::Args& args);

    void ChangeText(const Injection& v);
    void ChangeImage(const Injection& v);
    void ChangeBtnImg(const Injection& v);
    void ChangeTextSplit(const Injection& v);
    void ChangeAudio(const Injection& v);

    // Adds the node to `arg5` of the first entry named `itemName`; it follows from the next
    // language change on. False when no entry has that name.
    bool Bind2MLangBdl(const std::string& itemName, engine::Node* tr);
    // Removes the node's first occurrence there; false when it was not listed or no entry has
    // that name.
    bool Unbind2MLangBdl(const std::string& itemName, engine::Node* tr);

    std::uint32_t ListenerId() const { return listenerId_; }

private:
    Injection* Entry(const std::string& itemName);
    // The entry's source: its decimal text, or `fallback` when there is none or it is no number.
    static int Source(const std::string& text, int fallback);
    // Runs `apply` on `obj` and then on each live node of `arg5`.
    template <class F>
    void Each(const Injection& v, F&& apply);

    std::uint32_t listenerId_ = 0;
};

}  // namespace PModule
