/*
 * Makes localisation and the word filter usable from scripts by name. Three helpers each register
 * one area, and RegisterLangTypes runs them once. Most entries point straight at a C++ method. The
 * wrappers are there where a value needs another shape: tables become dictionaries, records that
 * may be null are checked before they are dereferenced, and a replacement character may come as a
 * number or a text.
 */
#include "scene/ui/LangTypes.h"

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "scene/ui/PMLangBdl.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/SensitiveWordsLibrary.h"

namespace PModule {

namespace {

using base::Value;

// An inner table as scripts see it: id to text.
Value TableValue(const PMLangCtr::TextTablePtr& t) {
    // A missing table gives an empty value and a table without entries gives an empty dictionary,
    // so scripts can tell the two apart.
    if (!t) return {};
    // The entries are copied into a new dictionary, so adding to it in a script does not change
    // the controller's table.
    auto d = base::MakeDict();
    for (const auto& [k, v] : *t) d->Append(k, v);
    return Value(d);
}

// Registers the language list and the language controller. Braced values are defaults for the last
// parameters: GetText has {3, null}, so resType is 3 and args is null when they are left out,
// while listName and id must be given. The order of defaults and names must follow the C++
// signature.
void RegisterLangCtr() {
    using L = PMLangCtr;
    const Value null;
    base::ClassBuilder<MLangCfg>("PModule.MLangCfg", base::TypeKind::Static)
        // Keys are the language numbers in decimal (script tables index them as text).
        .StaticProperty("langCfg", [] {
            // Language number 2, for instance, is found under the text "2", not under the number.
            auto d = base::MakeDict();
            for (const auto& [id, key] : MLangCfg::Langs()) d->Append(std::to_string(id), key);
            return d;
        });

    base::ClassBuilder<L>("PModule.PMLangCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("langKey", &L::langKey)
        .Field("langId", &L::langId)
        .Field("replyBox", &L::replyBox)
        .Property("localData",
                  [](L& l) {
                      // Every read copies all tables, name by name, into new dictionaries. A
                      // script that needs many entries should read the property once and keep the
                      // result, or ask GetLocalData for the one table it wants.
                      auto d = base::MakeDict();
                      for (const auto& [name, t] : l.localData) d->Append(name, TableValue(t));
                      return d;
                  })
        .Method("OnInitSlt", &L::OnInitSlt)
        .Method("OnDestroySlt", &L::OnDestroySlt)
        .Method("InitLang", &L::InitLang)
        .Method("ChangeLangId", &L::ChangeLangId, {std::string()})
        .Params({"langId1", "langKey1"})
        .Method("GetLangKey", &L::GetLangKey, {2})
        .Params({"resType"})
        .Method("GetLangKeyOuter", &L::GetLangKeyOuter)
        .Method("GetLangId", &L::GetLangId, {2})
        .Params({"resType"})
        .Method("GetLangIdOuter", &L::GetLangIdOuter)
        .Method("GetText", &L::GetText, {3, null})
        .Params({"listName", "id", "resType", "args"})
        .Method("GetTextInner", &L::GetTextInner, {null})
        .Params({"listName", "id", "args"})
        .Method("GetTextOuter", &L::GetTextOuter, {null})
        .Params({"listName", "id", "args"})
        .Method("GetLocalData",
                [](L& l, std::string listName) { return TableValue(l.GetLocalData(listName)); })
        .Params({"listName"})
        .Method("GetTextSplit", &L::GetTextSplit, {2})
        .Params({"str", "resType"})
        .Method("GetTextSplitByArgs", &L::GetTextSplitByArgs, {2, null})
        .Params({"str", "resType", "args"})
        .Method("GetLoginTips", &L::GetLoginTips)
        .Params({"fileName"})
        .Method("ChangeText", &L::ChangeText, {3, null})
        .Params({"tr", "nodeName", "listName", "id", "resType", "args"})
        .Method("ChangeTextTmp", &L::ChangeTextTmp, {3, null})
        .Params({"tr", "nodeName", "listName", "id", "resType", "args"})
        .Method("ChangeTextSplit", &L::ChangeTextSplit, {2})
        .Params({"tr", "nodeName", "str", "resType"})
        .Method("ChangeTextSplitByArgs", &L::ChangeTextSplitByArgs, {2, null})
        .Params({"tr", "str", "resType", "args"})
        .Method("ChangeImage",
                [](L& l, engine::Image* img, std::string fileName, int resType, std::string suffix,
                   bool resize) { l.ChangeImage(img, fileName, resType, suffix, resize); },
                {3, std::string(), true})
        .Params({"img", "fileName", "resType", "suffix", "resize"})
        .Method("ChangeImage",
                [](L& l, engine::Node* tr, std::string nodeName, std::string fileName, int resType,
                   std::string suffix,
                   bool resize) { l.ChangeImage(tr, nodeName, fileName, resType, suffix, resize); },
                {3, std::string(), true})
        .Params({"tr", "nodeName", "fileName", "resType", "suffix", "resize"})
        .Method("ChangeBtnImg", &L::ChangeBtnImg, {std::string(), std::string(), 3, std::string()})
        .Params({"tr", "nodeName", "imgName1", "imgName2", "imgName3", "resType", "suffix"})
        .Method("ChangeAudio", &L::ChangeAudio, {2})
        .Params({"tr", "nodeName", "audioName", "resType"})
        .Method("GetResName", &L::GetResName, {2})
        .Params({"resName", "resType"})
        .Method("GetMLangBdl", &L::GetMLangBdl)
        .Params({"pnlName", "nodeName"})
        .Method("Bind2MLangBdl", [](L& l, PMLangBdl* bdl, std::string itemName,
                                    engine::Node* tr) { return l.Bind2MLangBdl(bdl, itemName, tr); })
        .Params({"bdl", "itemName", "tr"})
        .Method("Bind2MLangBdl",
                [](L& l, std::string pnlName, std::string nodeName, std::string itemName, engine::Node* tr) {
                    // This form finds its target by panel and node name, where the three-argument
                    // form is handed the PMLangBdl itself. ChangeImage above is split in a similar
                    // way, by image or by node and name.
                    return l.Bind2MLangBdl(pnlName, nodeName, itemName, tr);
                })
        .Params({"pnlName", "nodeName", "itemName", "tr"});
}

// Registers the component that holds localised entries on a node. The Change methods take an entry
// by reference, so each is wrapped to accept a shared pointer instead.
void RegisterLangBdl() {
    using B = PMLangBdl;
    engine::ComponentClass<B>("PModule.PMLangBdl")
        .Base<PNodeBdlBase>()
        .Field("injections", &B::injections)
        .Method("InitLang", &B::InitLang)
        .Method("OnChangeLangId", &B::OnChangeLangId)
        .Params({"nname", "nid", "args"})
        .Method("ChangeText",
                [](B& b, std::shared_ptr<Injection> v) {
                    // A null entry is ignored, since it could not be turned into the reference
                    // ChangeText needs. The four wrappers below keep the same rule.
                    if (v) b.ChangeText(*v);
                })
        .Params({"v"})
        .Method("ChangeImage",
                [](B& b, std::shared_ptr<Injection> v) {
                    if (v) b.ChangeImage(*v);
                })
        .Params({"v"})
        .Method("ChangeBtnImg",
                [](B& b, std::shared_ptr<Injection> v) {
                    if (v) b.ChangeBtnImg(*v);
                })
        .Params({"v"})
        .Method("ChangeTextSplit",
                [](B& b, std::shared_ptr<Injection> v) {
                    if (v) b.ChangeTextSplit(*v);
                })
        .Params({"v"})
        .Method("ChangeAudio",
                [](B& b, std::shared_ptr<Injection> v) {
                    if (v) b.ChangeAudio(*v);
                })
        .Params({"v"})
        // A node is both the transform and the scene object here: one form serves both.
        .Method("Bind2MLangBdl", &B::Bind2MLangBdl)
        .Params({"itemName", "tr"})
        .Method("Unbind2MLangBdl", &B::Unbind2MLangBdl)
        .Params({"itemName", "tr"});
}

// Registers the word filter and the nodes of its search tree. The node properties have getters
// only, so scripts can look at the tree but cannot assign to these properties.
void RegisterWordFilter() {
    using W = SensitiveWordsLibrary;
    using N = W::TreeNode;
    base::ClassBuilder<N>("PModule.SensitiveWordsLibrary.TreeNode", base::TypeKind::Plain)
        .Base<base::Object>()
        .Property("item", [](N& n) { return static_cast<std::int32_t>(n.item); })
        .Property("isEnd", [](N& n) { return n.isEnd; })
        .Property("children", [](N& n) {
            // A node without a child list gives an empty value, while a list that exists but holds
            // nothing gives an empty list.
            if (!n.children) return Value();
            auto l = base::MakeList();
            // The list is new on each read, but its elements refer to the tree's own nodes.
            for (const auto& c : *n.children) l->push_back(Value(base::ObjectPtr(c)));
            return Value(l);
        });
    // The filter has no instance: the tree root and the functions are static, so every caller
    // works on the same tree.
    base::ClassBuilder<W>("PModule.SensitiveWordsLibrary", base::TypeKind::Static)
        .StaticProperty("treeRoot", [] { return W::treeRoot; })
        .Static("SetSensitiveWordsLibrary", &W::SetSensitiveWordsLibrary)
        .Static("CheckWord", [](std::string text) { return W::CheckWord(text); })
        .Params({"text"})
        // The replacement is a character code or a text whose first character is taken.
        .Static("CheckSensitiveWord",
                [](std::string& word, Value replaceChar) {
                    // The star stays when the argument is neither a number nor a text with
                    // content, for example null or "". The number 35 gives '#', and the text "#x"
                    // gives '#' as well.
                    char16_t c = u'*';
                    if (replaceChar.IsNumber())
                        c = static_cast<char16_t>(base::FromValue<std::int32_t>(replaceChar));
                    else if (replaceChar.IsString() && !replaceChar.AsString().empty())
                        c = base::ToUtf16(replaceChar.AsString())[0];
                    // word is a reference, so whatever the filter changes in it can reach the
                    // caller beside the return value.
                    return W::CheckSensitiveWord(word, c);
                })
        .Params({"word", "replaceChar"});
}

}  // namespace

// Calls after the first return at once, because the flag is set before the helpers run and each
// type name may thus be registered only once.
void RegisterLangTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLangCtr();
    RegisterLangBdl();
    RegisterWordFilter();
}

}  // namespace PModule
