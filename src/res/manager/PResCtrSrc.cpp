/*
 * Serves text sources from store 3 and the records of built-in panels. The source getters either
 * return the content at once or, when given a callback, return nothing and let LoadRes deliver the
 * asset. Panel records come from the PResHooks::panelDataInner hook if it is set, else from a
 * fixed placeholder list, and are matched by a name read through reflection.
 */
#include "base/TypeRegistry.h"
#include "res/manager/PResCtr.h"
#include "res/manager/PResHooks.h"

namespace PModule {

namespace {

const base::TypeInfo* TextType() {
    return engine::AssetSystem::TypeOf<engine::TextAsset>();
}

// The list is built on the first call and kept, so callers share the same record objects and a
// change to one is seen by later callers.
const std::vector<base::ObjectPtr>& DefaultPanels() {
    static const std::vector<base::ObjectPtr> records = [] {
        std::vector<base::ObjectPtr> out;
        for (const char* name : {"LoginLayerInner", "LoginLayer_TopBtn", "Bp_tipsgl1_inner",
                                 "Bp_tipdbl1_inner", "Bp_policy_inner"}) {
            auto r = std::make_shared<InnerPanelRecord>();
            r->panelName = name;
            out.push_back(std::move(r));
        }
        return out;
    }();
    return records;
}

// Reading by field name lets records of unrelated types be searched together. A null record, or a
// type without a public panelName, yields an empty name.
std::string PanelNameOf(const base::ObjectPtr& record) {
    if (!record) return {};
    const base::TypeInfo* t = record->Type();
    const base::FieldInfo* f =
        t ? t->FindField("panelName", base::Bind::Instance | base::Bind::Public) : nullptr;
    return f ? f->Get(base::Value(record)).AsString() : std::string();
}

}  // namespace

MResItemAasPtr PResCtr::GetSrc(const std::string& fileName) const {
    const MResItemAasPtr* e = srcIndex.Find(fileName);
    return e ? *e : nullptr;
}

base::BytesPtr PResCtr::GetSrcByteArr(const std::string& fileName, const std::string&,
                                      Cb<engine::TextAsset> callback, PercentCb percentCb) {
    if (callback) {
        LoadRes(TextType(), fileName, 3, "", Untyped(std::move(callback)), std::move(percentCb));
        return nullptr;
    }
    auto text =
        std::dynamic_pointer_cast<engine::TextAsset>(LoadRes(TextType(), fileName, 3, "", {}, percentCb));
    return text ? text->Bytes() : nullptr;
}

std::optional<std::string> PResCtr::GetSrcContent(const std::string& fileName, const std::string&,
                                                  Cb<engine::TextAsset> callback, PercentCb percentCb) {
    if (callback) {
        LoadRes(TextType(), fileName, 3, "", Untyped(std::move(callback)), std::move(percentCb));
        return std::nullopt;
    }
    auto text =
        std::dynamic_pointer_cast<engine::TextAsset>(LoadRes(TextType(), fileName, 3, "", {}, percentCb));
    // An empty optional means the text did not load; a loaded but empty text comes back as an
    // empty string.
    if (!text) return std::nullopt;
    return text->Text();
}

std::vector<std::string> PResCtr::GetSrcNameList() const {
    static const std::string ext = ".lua.txt";
    std::vector<std::string> out;
    for (const auto& [key, entry] : srcIndex) {
        // The size test comes first because key.size() - ext.size() would wrap around for a
        // shorter key.
        if (key.size() < ext.size() || key.compare(key.size() - ext.size(), ext.size(), ext) != 0) continue;
        std::string name;
        // Removes the extension wherever it occurs, not just at the end: "ui/main.lua.txt" gives
        // "ui/main", and "a.lua.txt.lua.txt" gives "a".
        for (std::size_t i = 0; i < key.size();) {
            if (key.compare(i, ext.size(), ext) == 0) {
                i += ext.size();
            } else {
                name += key[i++];
            }
        }
        out.push_back(std::move(name));
    }
    return out;
}

base::ObjectPtr PResCtr::GetPnlDataInner(const std::string& panelName) const {
    const std::vector<base::ObjectPtr> provided =
        PResHooks::panelDataInner ? PResHooks::panelDataInner() : std::vector<base::ObjectPtr>{};
    // The choice depends on whether the hook is set, not on what it returns: a hook that gives an
    // empty list hides the placeholders. On equal names the first record wins.
    const auto& records = PResHooks::panelDataInner ? provided : DefaultPanels();
    for (const auto& r : records)
        if (PanelNameOf(r) == panelName) return r;
    return nullptr;
}

}  // namespace PModule
