#include "scene/ui/LangTypes.h"

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/SensitiveWordsLibrary.h"

namespace PModule {

namespace {

using base::Value;

// An inner table as scripts see it: id to text.
Value TableValue(const PMLangCtr::TextTablePtr& t) {
    if (!t) return {};
    auto d = base::MakeDict();
    for (const auto& [k, v] : *t) d->Append(k, v);
    return Value(d);
}

void RegisterLangCtr() {
    using L = PMLangCtr;
    const Value null;
    base::ClassBuilder<MLangCfg>("PModule.MLangCfg", base::TypeKind::Static)
        // Keys are the language numbers in decimal (script tables index them as text).
        .StaticProperty("langCfg", [] {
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
        .Method("GetResName", &L::GetResName, {2})
        .Params({"resName", "resType"});
}

void RegisterWordFilter() {
    using W = SensitiveWordsLibrary;
    using N = W::TreeNode;
    base::ClassBuilder<N>("PModule.SensitiveWordsLibrary.TreeNode", base::TypeKind::Plain)
        .Base<base::Object>()
        .Property("item", [](N& n) { return static_cast<std::int32_t>(n.item); })
        .Property("isEnd", [](N& n) { return n.isEnd; })
        .Property("children", [](N& n) {
            if (!n.children) return Value();
            auto l = base::MakeList();
            for (const auto& c : *n.children) l->push_back(Value(base::ObjectPtr(c)));
            return Value(l);
        });
    base::ClassBuilder<W>("PModule.SensitiveWordsLibrary", base::TypeKind::Static)
        .StaticProperty("treeRoot", [] { return W::treeRoot; })
        .Static("SetSensitiveWordsLibrary", &W::SetSensitiveWordsLibrary)
        .Static("CheckWord", [](std::string text) { return W::CheckWord(text); })
        .Params({"text"})
        // The replacement is a character code or a text whose first character is taken.
        .Static("CheckSensitiveWord",
                [](std::string& word, Value replaceChar) {
                    char16_t c = u'*';
                    if (replaceChar.IsNumber())
                        c = static_cast<char16_t>(base::FromValue<std::int32_t>(replaceChar));
                    else if (replaceChar.IsString() && !replaceChar.AsString().empty())
                        c = base::ToUtf16(replaceChar.AsString())[0];
                    return W::CheckSensitiveWord(word, c);
                })
        .Params({"word", "replaceChar"});
}

}  // namespace

void RegisterLangTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLangCtr();
    RegisterWordFilter();
}

}  // namespace PModule
