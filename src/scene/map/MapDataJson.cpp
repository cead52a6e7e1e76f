/*
 * Reads a map block from JSON text into records, and converts those records to and from dictionary
 * values. Parse is strict: the helpers throw on a wrong type or an out-of-range number, and one
 * such member rejects the whole block. The conversions at the end go through IntOf, PosOf and
 * MapOf instead, which turn a missing entry into zero or an empty map. Both sides use the same
 * member names, so a renamed member has to change in its Read overload and in both directions of
 * its Conv.
 */
#include "scene/map/MapDataJson.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/PDataParse.h"

namespace PModule {

namespace {

using Json = nlohmann::ordered_json;

// Thrown from any depth of the readers and caught in Parse, so it doesn't leave this code.
struct NotARecord : std::runtime_error {
    NotARecord() : std::runtime_error("not a block record") {}
};

// A member of an object; null for an absent member or a JSON null, which keep the zero value.
const Json* Member(const Json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

// Leaves `out` untouched when the member is absent or null, and throws for anything that isn't a
// whole number within 32 bits.
void ReadInt(const Json& obj, const char* name, std::int32_t& out) {
    const Json* j = Member(obj, name);
    if (!j) return;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The library counts unsigned numbers as integers too, so they are excluded here and get their
    // own branch.
    if (j->is_number_integer() && !j->is_number_unsigned()) {
        const auto v = j->get<std::int64_t>();
        if (v < lo || v > hi) throw NotARecord();
        out = static_cast<std::int32_t>(v);
    } else if (j->is_number_unsigned()) {
        // Read as unsigned, because a value above the signed 64-bit range would turn negative and
        // could slip past the limit.
        const auto v = j->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) throw NotARecord();
        out = static_cast<std::int32_t>(v);
    } else if (j->is_number_float()) {
        // A whole number written with a point or an exponent is still that integer.
        const double d = j->get<double>();
        // 3.0 and 1e3 pass, 2.5 throws. The test is written as a negated equality so that NaN is
        // refused as well, and the range is checked before the cast, which would be undefined
        // outside it.
        if (!(std::trunc(d) == d) || d < lo || d > hi) throw NotARecord();
        out = static_cast<std::int32_t>(d);
    } else {
        // Strings and booleans are refused, even a string such as "5".
        throw NotARecord();
    }
}

// Null means absent, which callers accept; a present member of another type throws.
const Json* Object(const Json& obj, const char* name) {
    const Json* j = Member(obj, name);
    if (j && !j->is_object()) throw NotARecord();
    return j;
}

// A block record without "pos" keeps the position it already has.
void ReadPos(const Json& obj, Pos& p) {
    if (const Json* j = Object(obj, "pos")) {
        ReadInt(*j, "x", p.x);
        ReadInt(*j, "y", p.y);
    }
}

void Read(const Json& j, GridDataJson& r) {
    ReadInt(j, "id", r.id);
    ReadInt(j, "canPass", r.canPass);
    ReadPos(j, r.pos);
    ReadInt(j, "geoType", r.geoType);
    ReadInt(j, "region", r.region);
}
void Read(const Json& j, MatDataJson& r) {
    ReadInt(j, "id", r.id);
    ReadInt(j, "type", r.type);
    ReadPos(j, r.pos);
    ReadInt(j, "geoType", r.geoType);
    ReadInt(j, "level", r.level);
}
void Read(const Json& j, BuildingDataJson& r) {
    ReadInt(j, "id", r.id);
    ReadPos(j, r.pos);
    ReadInt(j, "buildingID", r.buildingID);
    ReadInt(j, "level", r.level);
}
// Also reads the entries of "waters" and "texs", which share this record type.
void Read(const Json& j, MountainDataJson& r) {
    ReadInt(j, "id", r.id);
    ReadPos(j, r.pos);
    ReadInt(j, "type", r.type);
    ReadInt(j, "index", r.index);
}

// A map of records keyed by the object's member names; a repeated name keeps its last record.
template <class T>
void ReadMap(const Json& obj, const char* name, std::map<std::string, T>& out) {
    const Json* m = Object(obj, name);
    if (!m) return;
    for (const auto& [key, value] : m->items()) {
        T r;
        // A null entry still puts a default record under its key, while a number, string or array
        // in its place throws.
        if (!value.is_null()) {
            if (!value.is_object()) throw NotARecord();
            Read(value, r);
        }
        out[key] = r;
    }
}

// ---- record ↔ value ----

using base::Dict;
using base::Value;

// Accepts a null dictionary, so the From conversions can pass on the result of AsDict without a
// check.
std::int32_t IntOf(const base::DictPtr& d, const char* name) {
    const Value* v = d ? d->Find(name) : nullptr;
    return v ? v->AsInt() : 0;
}
Pos PosOf(const base::DictPtr& d) {
    const Value* v = d ? d->Find("pos") : nullptr;
    return v ? base::Conv<Pos>::From(*v) : Pos{};
}

template <class T>
Value MapValue(const std::map<std::string, T>& m) {
    auto d = std::make_shared<Dict>();
    // std::map iterates in string order, so the entries are appended that way: "10" comes before
    // "9".
    for (const auto& [k, r] : m) d->Append(k, base::Conv<T>::To(r));
    return Value(std::move(d));
}
template <class T>
std::map<std::string, T> MapOf(const base::DictPtr& d, const char* name) {
    std::map<std::string, T> out;
    const Value* v = d ? d->Find(name) : nullptr;
    // The conditional yields a temporary pointer whose life the reference extends over the whole
    // if, so the dictionary stays alive during the loop.
    if (const base::DictPtr& m = v ? v->AsDict() : nullptr)
        for (const auto& [k, e] : *m) out[k] = base::Conv<T>::From(e);
    return out;
}

}  // namespace

// Gives a complete record or nothing; a half-read block is never returned.
std::optional<MapDataJson> MapDataJson::Parse(std::string_view json) {
    try {
        const Json j = dataparse_detail::ParseTree(json);
        // Valid JSON with an array or a plain number at the top is refused too.
        if (!j.is_object()) return std::nullopt;
        MapDataJson r;
        ReadInt(j, "terr", r.terr);
        // A missing "data" is no error: the block comes back with its six maps empty.
        if (const Json* data = Object(j, "data")) {
            ReadMap(*data, "grids", r.data.grids);
            ReadMap(*data, "mats", r.data.mats);
            ReadMap(*data, "buildings", r.data.buildings);
            ReadMap(*data, "mountains", r.data.mountains);
            ReadMap(*data, "waters", r.data.waters);
            ReadMap(*data, "texs", r.data.texs);
        }
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RegisterMapDataTypes() {
    using base::ClassBuilder;
    using base::TypeKind;
    ClassBuilder<Pos>("PModule.Pos", TypeKind::Record);
    ClassBuilder<GridDataJson>("PModule.GridDataJson", TypeKind::Record);
    ClassBuilder<MatDataJson>("PModule.MatDataJson", TypeKind::Record);
    ClassBuilder<BuildingDataJson>("PModule.BuildingDataJson", TypeKind::Record);
    ClassBuilder<MountainDataJson>("PModule.MountainDataJson", TypeKind::Record);
    ClassBuilder<BlockDataJson>("PModule.BlockDataJson", TypeKind::Record);
    ClassBuilder<MapDataJson>("PModule.MapDataJson", TypeKind::Record);
}

}  // namespace PModule

namespace base {

using PModule::IntOf;
using PModule::MapOf;
using PModule::MapValue;
using PModule::PosOf;

Value Conv<PModule::Pos>::To(const PModule::Pos& r) {
    auto d = std::make_shared<Dict>();
    d->Append("x", Value(r.x));
    d->Append("y", Value(r.y));
    return Value(std::move(d));
}
PModule::Pos Conv<PModule::Pos>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    // Filled by position, as in the other From conversions that return a braced list: the order
    // must match the declaration. Since the members are integers, swapping two of them would still
    // compile.
    return {IntOf(d, "x"), IntOf(d, "y")};
}

Value Conv<PModule::GridDataJson>::To(const PModule::GridDataJson& r) {
    auto d = std::make_shared<Dict>();
    d->Append("id", Value(r.id));
    d->Append("canPass", Value(r.canPass));
    d->Append("pos", Conv<PModule::Pos>::To(r.pos));
    d->Append("geoType", Value(r.geoType));
    d->Append("region", Value(r.region));
    return Value(std::move(d));
}
PModule::GridDataJson Conv<PModule::GridDataJson>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    // PosOf takes the whole dictionary and looks up "pos" itself, so it stands in the list at the
    // place of the position member.
    return {IntOf(d, "id"), IntOf(d, "canPass"), PosOf(d), IntOf(d, "geoType"), IntOf(d, "region")};
}

Value Conv<PModule::MatDataJson>::To(const PModule::MatDataJson& r) {
    auto d = std::make_shared<Dict>();
    d->Append("id", Value(r.id));
    d->Append("type", Value(r.type));
    d->Append("pos", Conv<PModule::Pos>::To(r.pos));
    d->Append("geoType", Value(r.geoType));
    d->Append("level", Value(r.level));
    return Value(std::move(d));
}
PModule::MatDataJson Conv<PModule::MatDataJson>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    // Here the type comes before the position, whereas the mountain record has it after.
    return {IntOf(d, "id"), IntOf(d, "type"), PosOf(d), IntOf(d, "geoType"), IntOf(d, "level")};
}

Value Conv<PModule::BuildingDataJson>::To(const PModule::BuildingDataJson& r) {
    auto d = std::make_shared<Dict>();
    d->Append("id", Value(r.id));
    d->Append("pos", Conv<PModule::Pos>::To(r.pos));
    d->Append("buildingID", Value(r.buildingID));
    d->Append("level", Value(r.level));
    return Value(std::move(d));
}
PModule::BuildingDataJson Conv<PModule::BuildingDataJson>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    return {IntOf(d, "id"), PosOf(d), IntOf(d, "buildingID"), IntOf(d, "level")};
}

Value Conv<PModule::MountainDataJson>::To(const PModule::MountainDataJson& r) {
    auto d = std::make_shared<Dict>();
    d->Append("id", Value(r.id));
    d->Append("pos", Conv<PModule::Pos>::To(r.pos));
    d->Append("type", Value(r.type));
    d->Append("index", Value(r.index));
    return Value(std::move(d));
}
PModule::MountainDataJson Conv<PModule::MountainDataJson>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    return {IntOf(d, "id"), PosOf(d), IntOf(d, "type"), IntOf(d, "index")};
}

// Writes all six maps even when they are empty, so a reader finds each key present.
Value Conv<PModule::BlockDataJson>::To(const PModule::BlockDataJson& r) {
    auto d = std::make_shared<Dict>();
    d->Append("grids", MapValue(r.grids));
    d->Append("mats", MapValue(r.mats));
    d->Append("buildings", MapValue(r.buildings));
    d->Append("mountains", MapValue(r.mountains));
    d->Append("waters", MapValue(r.waters));
    d->Append("texs", MapValue(r.texs));
    return Value(std::move(d));
}
// Assigned by name, so unlike the braced lists this doesn't depend on the order of declaration.
PModule::BlockDataJson Conv<PModule::BlockDataJson>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    PModule::BlockDataJson r;
    r.grids = MapOf<PModule::GridDataJson>(d, "grids");
    r.mats = MapOf<PModule::MatDataJson>(d, "mats");
    r.buildings = MapOf<PModule::BuildingDataJson>(d, "buildings");
    r.mountains = MapOf<PModule::MountainDataJson>(d, "mountains");
    r.waters = MapOf<PModule::MountainDataJson>(d, "waters");
    r.texs = MapOf<PModule::MountainDataJson>(d, "texs");
    return r;
}

Value Conv<PModule::MapDataJson>::To(const PModule::MapDataJson& r) {
    auto d = std::make_shared<Dict>();
    d->Append("terr", Value(r.terr));
    d->Append("data", Conv<PModule::BlockDataJson>::To(r.data));
    return Value(std::move(d));
}
PModule::MapDataJson Conv<PModule::MapDataJson>::From(const Value& v) {
    const DictPtr& d = v.AsDict();
    PModule::MapDataJson r;
    r.terr = IntOf(d, "terr");
    // Without "data" the maps stay empty, the same result that Parse gives for a block lacking it.
    if (const Value* data = d ? d->Find("data") : nullptr) r.data = Conv<PModule::BlockDataJson>::From(*data);
    return r;
}

}  // namespace base
