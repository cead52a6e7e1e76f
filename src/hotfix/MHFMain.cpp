/*
 * Turns parsed JSON manifests into typed records and builds the JSON form of a single file item.
 * The three FromJson readers go through Required, RequiredText, TextOrNone and TextList, which
 * separate what must be there from what may be left out. A bad required value raises HotFixError
 * before a record is returned, so a caller never receives a half-filled one.
 */
#include "hotfix/MHFMain.h"

#include "base/Text.h"

namespace PModule {

namespace hotfix {

// The returned reference points into the dictionary, so the caller must keep `d` alive while using
// it. A null `d` is reported as a missing key, which lets callers pass on a failed read unchecked.
const base::Value& Required(const base::DictPtr& d, std::string_view key) {
    const base::Value* v = d ? d->Find(key) : nullptr;
    if (!v) throw HotFixError("the key \"" + std::string(key) + "\" is missing");
    return *v;
}

const std::string& RequiredText(const base::DictPtr& d, std::string_view key) {
    const base::Value& v = Required(d, key);
    if (!v.IsString()) throw HotFixError("\"" + std::string(key) + "\" is not text");
    return v.AsString();
}

std::optional<std::string> TextOrNone(const base::DictPtr& d, std::string_view key) {
    const base::Value* v = d ? d->Find(key) : nullptr;
    if (!v || !v->IsString()) return std::nullopt;
    return v->AsString();
}

}  // namespace hotfix

namespace {

std::vector<std::string> TextList(const base::DictPtr& d, std::string_view key) {
    const base::Value& v = hotfix::Required(d, key);
    if (!v.IsList()) throw HotFixError("\"" + std::string(key) + "\" is not an array");
    std::vector<std::string> out;
    out.reserve(v.AsList()->size());
    // One element of the wrong kind rejects the whole list; an empty array is accepted and gives
    // an empty list.
    for (const base::Value& e : *v.AsList()) {
        if (!e.IsString()) throw HotFixError("\"" + std::string(key) + "\" holds a value that is not text");
        out.push_back(e.AsString());
    }
    return out;
}

}  // namespace

std::shared_ptr<MHFMain> MHFMain::FromJson(const base::DictPtr& d) {
    auto m = std::make_shared<MHFMain>();
    m->engineVersion = hotfix::TextOrNone(d, MHFMainKey::engineVersion).value_or("");
    m->version = hotfix::RequiredText(d, MHFMainKey::version);
    m->basicDir = TextList(d, MHFMainKey::basicDir);
    m->sectionArr = TextList(d, MHFMainKey::sectionArr);
    return m;
}

// Both digest keys are written even when there is no digest. The null reads back through
// TextOrNone as absent, so an item keeps its meaning when FromJson reads it again.
base::DictPtr MHFSecItem::GetJsonData(const std::string& path, const std::optional<std::string>& mD5,
                                      const std::optional<std::string>& mD5Z, std::int64_t size) {
    auto d = std::make_shared<base::Dict>();
    d->Append(MHFSecItemKey::path, path);
    d->Append(MHFSecItemKey::mD5, mD5 ? base::Value(*mD5) : base::Value());
    d->Append(MHFSecItemKey::mD5Z, mD5Z ? base::Value(*mD5Z) : base::Value());
    d->Append(MHFSecItemKey::size, base::Value(size));
    return d;
}

std::shared_ptr<MHFSecItem> MHFSecItem::FromJson(const base::DictPtr& d) {
    auto item = std::make_shared<MHFSecItem>();
    item->path = hotfix::RequiredText(d, MHFSecItemKey::path);
    item->mD5 = hotfix::TextOrNone(d, MHFSecItemKey::mD5);
    item->mD5Z = hotfix::TextOrNone(d, MHFSecItemKey::mD5Z);
    // `d` cannot be null here, because RequiredText above has already raised for a null
    // dictionary. An absent or null size keeps the default 0, while a size given as text, such as
    // "12", raises.
    if (const base::Value* s = d->Find(MHFSecItemKey::size); s && !s->IsNull()) {
        if (!s->IsInteger()) throw HotFixError("\"size\" is not an integer");
        item->size = s->AsInt64();
    }
    return item;
}

std::shared_ptr<MHFSection> MHFSection::FromJson(const base::DictPtr& d) {
    auto s = std::make_shared<MHFSection>();
    s->engineVersion = hotfix::TextOrNone(d, MHFSectionKey::engineVersion).value_or("");
    s->version = hotfix::RequiredText(d, MHFSectionKey::version);
    const base::Value& dic = hotfix::Required(d, MHFSectionKey::hFDic);
    if (!dic.IsDict()) throw HotFixError("\"hFDic\" is not an object");
    // The vector keeps the members in the order the dictionary yields them. A single bad item
    // abandons the whole section.
    for (const auto& [name, v] : *dic.AsDict()) {
        if (!v.IsDict()) throw HotFixError("the file item \"" + name + "\" is not an object");
        s->hFDic.emplace_back(name, MHFSecItem::FromJson(v.AsDict()));
    }
    return s;
}

}  // namespace PModule
