#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/Bind.h"

namespace PModule {

// The records of one map block file ("GD_MapData_{0}_{1}.json"). Member names in the file are the
// field names; the meaning of the codes belongs to the game's scripts.
struct Pos {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct GridDataJson {
    std::int32_t id = 0;
    std::int32_t canPass = 0;
    Pos pos;
    std::int32_t geoType = 0;
    std::int32_t region = 0;
};

struct MatDataJson {
    std::int32_t id = 0;
    std::int32_t type = 0;
    Pos pos;
    std::int32_t geoType = 0;
    std::int32_t level = 0;
};

struct BuildingDataJson {
    std::int32_t id = 0;
    Pos pos;
    std::int32_t buildingID = 0;
    std::int32_t level = 0;
};

struct MountainDataJson {
    std::int32_t id = 0;
    Pos pos;
    std::int32_t type = 0;
    std::int32_t index = 0;
};

struct BlockDataJson {
    std::map<std::string, GridDataJson> grids;
    std::map<std::string, MatDataJson> mats;
    std::map<std::string, BuildingDataJson> buildings;
    std::map<std::string, MountainDataJson> mountains;
    std::map<std::string, MountainDataJson> waters;
    std::map<std::string, MountainDataJson> texs;
};

struct MapDataJson {
    std::int32_t terr = 0;
    BlockDataJson data;

    // The record of a block file's text; none when the text is not such a record: not JSON,
    // nested deeper than the JSON depth limit, a member of the wrong kind, or a number that is not
    // a whole 32-bit integer. Absent members keep their zero values and empty maps.
    static std::optional<MapDataJson> Parse(std::string_view json);
};

void RegisterMapDataTypes();

}  // namespace PModule

// The records cross to scripts as tables of their member names.
namespace base {

#define PM_MAP_RECORD_CONV(T) \
    template <> \
    struct Conv<PModule::T> { \
        static PModule::T From(const Value& v); \
        static Value To(const PModule::T& r); \
        static TypeRef Type() { return detail::NamedRef<PModule::T>(); } \
    };
PM_MAP_RECORD_CONV(Pos)
PM_MAP_RECORD_CONV(GridDataJson)
PM_MAP_RECORD_CONV(MatDataJson)
PM_MAP_RECORD_CONV(BuildingDataJson)
PM_MAP_RECORD_CONV(MountainDataJson)
PM_MAP_RECORD_CONV(BlockDataJson)
PM_MAP_RECORD_CONV(MapDataJson)
#undef PM_MAP_RECORD_CONV

}  // namespace base
