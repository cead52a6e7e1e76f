#include "core/PUtil.h"

#include "base/Limits.h"

#include <sys/random.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <unordered_map>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

// ---- versions ----

struct Version {
    std::int32_t part[4] = {-1, -1, -1, -1};  // a missing build or revision is -1
};

Version ParseVersion(std::string_view text) {
    Version v;
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view p =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::int32_t n = 0;
        if (count == 4 || !base::TryParseInt32(p, n) || n < 0)
            throw PUtilError("VersionCompare: \"" + std::string(text) + "\" is not a version");
        v.part[count++] = n;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) throw PUtilError("VersionCompare: \"" + std::string(text) + "\" is not a version");
    return v;
}

// ---- hexadecimal ----

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int HexPair(std::string_view hex, std::size_t pos) {
    if (hex.size() < pos + 2)
        throw PUtilError("GetColorFromString: \"" + std::string(hex) + "\" is too short");
    const int hi = HexDigit(hex[pos]), lo = HexDigit(hex[pos + 1]);
    if (hi < 0 || lo < 0)
        throw PUtilError("GetColorFromString: \"" + std::string(hex) + "\" is not hexadecimal");
    return hi * 16 + lo;
}

// ---- text searches, in UTF-16 units ----

int SearchForward(std::string_view text, std::string_view value, int& prePos, int n) {
    prePos = -1;
    if (n <= 0 || value.empty()) return -1;
    const std::u16string t = base::ToUtf16(text), v = base::ToUtf16(value);
    int last = -1;
    std::size_t from = 0;
    for (int k = 1;; ++k) {
        const std::size_t p = from > t.size() ? std::u16string::npos : t.find(v, from);
        if (p == std::u16string::npos) {
            prePos = last;
            return -1;
        }
        if (k == n) {
            prePos = last;
            return static_cast<int>(p);
        }
        last = static_cast<int>(p);
        from = p + 1;
    }
}

int SearchBackward(std::string_view text, std::string_view value, int& prePos, int n) {
    prePos = -1;
    if (n <= 0 || value.empty()) return -1;
    const std::u16string t = base::ToUtf16(text), v = base::ToUtf16(value);
    int last = -1;
    // The last index at which a match may end.
    std::int64_t end = static_cast<std::int64_t>(t.size()) - 1;
    for (int k = 1;; ++k) {
        const std::int64_t latestStart = end - static_cast<std::int64_t>(v.size()) + 1;
        const std::size_t p =
            latestStart < 0 ? std::u16string::npos : t.rfind(v, static_cast<std::size_t>(latestStart));
        if (p == std::u16string::npos) {
            prePos = last;
            return -1;
        }
        if (k == n) {
            prePos = last;
            return static_cast<int>(p);
        }
        last = static_cast<int>(p);
        end = static_cast<std::int64_t>(p) - 1;
    }
}

// ---- random ----

void StrongRandomBytes(std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = getrandom(out + done, n - done, 0);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // No getrandom(2) here: the library's device is the next strong source.
            std::random_device dev;
            for (; done < n; ++done) out[done] = static_cast<std::uint8_t>(dev());
        }
    }
}

// A uniform index in [0, span), span from 1 to 2^32.
std::uint64_t UniformIndex(std::uint64_t span) {
    if (span <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return static_cast<std::uint64_t>(engine::Random::Range(0, static_cast<int>(span)));
    return (static_cast<std::uint64_t>(engine::Random::NextUInt()) * span) >> 32;
}

double RoundAwayFromZero(double value, int digits) {
    if (std::fabs(value) >= 1e16) return value;
    const double power10 = std::pow(10.0, digits);
    value *= power10;
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    if (std::fabs(fraction) >= 0.5) whole += fraction > 0 ? 1.0 : -1.0;
    return whole / power10;
}

constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

std::string KeyText(const base::Value& v) {
    if (v.IsNull()) throw PUtilError("ReverseDictionary: a value is null");
    return base::ToText(v);
}

// ---- script forms of vectors and colours: dictionaries with named fields (lists read too) ----

engine::Vector2 ToV2(const base::Value& v) {
    return base::FromValue<engine::Vector2>(v);
}
engine::Vector3 ToV3(const base::Value& v) {
    return base::FromValue<engine::Vector3>(v);
}
engine::Quaternion ToQuat(const base::Value& v) {
    return base::FromValue<engine::Quaternion>(v);
}
engine::Color ToColor(const base::Value& v) {
    return base::FromValue<engine::Color>(v);
}
template <class T>
base::Value Of(const T& v) {
    return base::ToValue(v);
}

std::span<const std::uint8_t> BytesOf(const base::BytesPtr& b) {
    return b ? std::span<const std::uint8_t>(*b) : std::span<const std::uint8_t>();
}

}  // namespace

// ---- versions, numbers, texts ----

int PUtil::VersionCompare(std::string_view oriVersion, std::string_view newVersion) {
    int result = 0;
    if (oriVersion.empty()) {
        result = -1;
    } else if (newVersion.empty()) {
        result = 1;
    } else {
        const Version a = ParseVersion(oriVersion), b = ParseVersion(newVersion);
        for (int i = 0; i < 4 && result == 0; ++i)
            if (a.part[i] != b.part[i]) result = a.part[i] < b.part[i] ? -1 : 1;
    }
    PDebug::Log("VersionCompare oriVersion:{0},newVersion:{1},result:{2}", oriVersion, newVersion, result);
    return result;
}

bool PUtil::IsInt(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::int32_t PUtil::Hex_to_Dec(std::string_view hex) {
    std::string_view digits = hex;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 8)
        throw PUtilError("Hex_to_Dec: \"" + std::string(hex) + "\" is not a 32-bit hexadecimal number");
    std::uint32_t v = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) throw PUtilError("Hex_to_Dec: \"" + std::string(hex) + "\" is not hexadecimal");
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(v);
}

float PUtil::Hex_to_Dec01(std::string_view hex) {
    return static_cast<float>(Hex_to_Dec(hex)) / 255.0f;
}

std::string PUtil::Dec_to_Hex(std::int32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return buf;
}

std::string PUtil::Dec01_to_Hex(float value) {
    return Dec_to_Hex(engine::Scalar::RoundToInt(value * 255.0f));
}

int PUtil::GetSign(float value) {
    constexpr float eps = std::numeric_limits<float>::denorm_min();
    return value > eps ? 1 : (value < -eps ? -1 : 0);
}

int PUtil::GetSign(double value) {
    constexpr double eps = std::numeric_limits<double>::denorm_min();
    return value > eps ? 1 : (value < -eps ? -1 : 0);
}

bool PUtil::EqualsExt(engine::Vector2 a, engine::Vector2 b) {
    return engine::Scalar::NearlyEqual(a.x, b.x) && engine::Scalar::NearlyEqual(a.y, b.y);
}

bool PUtil::EqualsExt(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Scalar::NearlyEqual(a.x, b.x) && engine::Scalar::NearlyEqual(a.y, b.y) &&
           engine::Scalar::NearlyEqual(a.z, b.z);
}

int PUtil::StringIndexOf(std::string_view text, std::string_view value, int& prePos, int n) {
    return SearchForward(text, value, prePos, n);
}

int PUtil::StringIndexOf(std::string_view text, char value, int& prePos, int n) {
    return SearchForward(text, std::string_view(&value, 1), prePos, n);
}

int PUtil::StringLastIndexOf(std::string_view text, std::string_view value, int& prePos, int n) {
    return SearchBackward(text, value, prePos, n);
}

int PUtil::StringLastIndexOf(std::string_view text, char value, int& prePos, int n) {
    return SearchBackward(text, std::string_view(&value, 1), prePos, n);
}

std::string PUtil::GetPathSafeName(std::string_view name) {
    if (name == ".") return "_";
    if (name == "..") return "__";
    std::string out(name);
    for (char& c : out)
        if (c == '\0' || c == '/') c = '_';
    return out;
}

std::optional<std::string> PUtil::ConvertToString(const base::TypeInfo* enumType, std::int64_t value) {
    if (!enumType || enumType->kind != base::TypeKind::Enum) return std::nullopt;
    const std::string* name = enumType->EnumName(value);
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

std::int64_t PUtil::ConverToEnum(const base::TypeInfo* enumType, std::string_view name) {
    if (!enumType || enumType->kind != base::TypeKind::Enum)
        throw PUtilError("ConverToEnum: not an enumeration");
    std::int64_t v = 0;
    if (!enumType->EnumValue(name, v))
        throw PUtilError("ConverToEnum: \"" + std::string(name) + "\" is not a value of " +
                         enumType->fullName);
    return v;
}

base::DictPtr PUtil::GetDicFromString(std::string_view json) {
    const base::Value parsed = PDataParse::JSONParse(json);
    const base::DictPtr& src = parsed.AsDict();
    if (!src) return nullptr;
    auto out = std::make_shared<base::Dict>();
    for (const auto& [key, value] : *src) {
        std::string text =
            value.IsDict() || value.IsList() ? PDataParse::JSONStringify(value) : base::ToText(value);
        out->Set(key, base::Value(std::move(text)));
    }
    return out;
}

std::string PUtil::GetRandomString(int length, int type) {
    if (length <= 0) return {};
    if (length > base::GetLimits().helperOutputSize)
        throw PUtilError("GetRandomString: length " + std::to_string(length) + " is above the limit");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    StrongRandomBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    for (char& ch : bytes) {
        const unsigned b = static_cast<unsigned char>(ch);
        if (type == 1) {
            const unsigned c = b % 36;
            ch = static_cast<char>(c < 26 ? 'a' + c : '0' + (c - 26));
        } else if (type == 2) {
            const unsigned c = b % 62;
            ch = static_cast<char>(c < 26 ? 'a' + c : (c < 52 ? 'A' + (c - 26) : '0' + (c - 52)));
        } else {
            ch = static_cast<char>(b % 94 + 33);
            if (ch == '"')
                ch = '\'';
            else if (ch == '\\')
                ch = '/';
        }
    }
    return bytes;
}

// ---- bytes ----

base::Bytes PUtil::String2ByteArray(std::string_view text) {
    return base::Bytes(text.begin(), text.end());
}

std::string PUtil::ByteArray2String(std::span<const std::uint8_t> bytes) {
    std::string text =
        base::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::size_t first = text.find_first_not_of('\0');
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of('\0');
    return text.substr(first, last - first + 1);
}

base::Bytes PUtil::Int2Byte(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
}

std::int32_t PUtil::Byte2Int(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) throw PUtilError("Byte2Int: fewer than four bytes");
    return static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                     (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]});
}

int PUtil::Cstrlen(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0) return static_cast<int>(i);
    return static_cast<int>(bytes.size());
}

int PUtil::Wstrlen(std::span<const std::uint16_t> units) {
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i] == 0) return static_cast<int>(i);
    return static_cast<int>(units.size());
}

// ---- colours ----

engine::Color PUtil::GetColor(float r, float g, float b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

engine::Color PUtil::GetColorFromString(std::string_view hex) {
    const float r = static_cast<float>(HexPair(hex, 0)) / 255.0f;
    const float g = static_cast<float>(HexPair(hex, 2)) / 255.0f;
    const float b = static_cast<float>(HexPair(hex, 4)) / 255.0f;
    const float a = hex.size() > 7 ? static_cast<float>(HexPair(hex, 6)) / 255.0f : 1.0f;
    return {r, g, b, a};
}

std::string PUtil::EncodeColor(const engine::Color& color) {
    return color.a < 1.0f ? engine::ToHexRGBA(color) : engine::ToHexRGB(color);
}

engine::Color PUtil::DecodeColor(std::string_view text) {
    engine::Color c = engine::Color::white;
    if (!engine::TryParseColorText(text, c)) c = engine::Color::white;
    return c;
}

// ---- random values ----

int PUtil::RandomNumber(int min, int max) {
    if (max < std::numeric_limits<int>::max()) return engine::Random::Range(min, max + 1);
    if (min == std::numeric_limits<int>::min()) return static_cast<int>(engine::Random::NextUInt());
    return engine::Random::Range(min - 1, max) + 1;
}

double PUtil::RandomNumber(float min, float max, int precision) {
    const float v = min + (max - min) * engine::Random::Unit();
    return RoundAwayFromZero(static_cast<double>(v), std::clamp(precision, 0, 15));
}

std::vector<std::int32_t> PUtil::RandomRange(int min, int max, int count, bool repeat) {
    if (count < -1) throw PUtilError("RandomRange: count " + std::to_string(count) + " is below -1");
    if (min > max) return {};
    const std::uint64_t size = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min + 1);
    const std::uint64_t want = count == -1 ? size : static_cast<std::uint64_t>(count);
    if (want > static_cast<std::uint64_t>(std::max<std::int64_t>(0, base::GetLimits().helperOutputSize)))
        throw PUtilError("RandomRange: " + std::to_string(want) + " values are above the limit");
    std::vector<std::int32_t> out;
    out.reserve(want);
    auto valueAt = [min](std::uint64_t index) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(index));
    };
    if (repeat || size < want) {
        for (std::uint64_t i = 0; i < want; ++i) out.push_back(valueAt(UniformIndex(size)));
        return out;
    }
    // Draw without repeats from the virtual list min..max: the drawn slot takes the list's last
    // entry, so only the slots touched so far are stored, whatever the size of the range.
    std::unordered_map<std::uint64_t, std::uint64_t> moved;
    auto at = [&moved](std::uint64_t i) {
        auto it = moved.find(i);
        return it == moved.end() ? i : it->second;
    };
    std::uint64_t remaining = size;
    for (std::uint64_t i = 0; i < want; ++i, --remaining) {
        const std::uint64_t pick = UniformIndex(remaining);
        out.push_back(valueAt(at(pick)));
        moved[pick] = at(remaining - 1);
    }
    return out;
}

engine::Vector3 PUtil::GetRandomDir() {
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    return engine::Vector3(x, y, 0.0f).Normalized();
}

// ---- angles and vectors ----

engine::Vector3 PUtil::GetVectorFromAngle(float angle) {
    const float rad = angle * kDeg2Rad;
    return {std::cos(rad), std::sin(rad), 0.0f};
}

float PUtil::GetAngleFromDir(const engine::Vector3& a, const engine::Vector3& b) {
    const float denominator =
        static_cast<float>(std::sqrt(static_cast<double>(a.LengthSquared() * b.LengthSquared())));
    if (denominator < 1e-15f) return 0.0f;
    const float dot = engine::Scalar::Clamp(engine::Vector3::Dot(a, b) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(dot))) * kRad2Deg;
}

float PUtil::GetAngleFromPos(const engine::Vector3& dir, const engine::Vector3& pos,
                             const engine::Vector3& targetPos) {
    return GetAngleFromDir(dir, (targetPos - pos).Normalized());
}

float PUtil::GetAngleFromVectorFloat(const engine::Vector3& vector, int type) {
    const engine::Vector3 n = vector.Normalized();
    float first = 0, second = 0;
    switch (type) {
        case 1:
            first = n.x, second = n.y;
            break;
        case 2:
            first = n.x, second = n.z;
            break;
        case 3:
            first = n.y, second = n.x;
            break;
        case 4:
            first = n.y, second = n.z;
            break;
        case 5:
            first = n.z, second = n.x;
            break;
        case 6:
            first = n.z, second = n.y;
            break;
        default:
            return 0.0f;
    }
    float angle =
        static_cast<float>(std::atan2(static_cast<double>(second), static_cast<double>(first))) * kRad2Deg;
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

engine::Vector3 PUtil::ToEulerAngles(const engine::Quaternion& q) {
    constexpr float kHalfPi = 1.5707963705062866f;
    const float sinrCosp = 2.0f * (q.w * q.x + q.y * q.z);
    const float cosrCosp = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float roll =
        static_cast<float>(std::atan2(static_cast<double>(sinrCosp), static_cast<double>(cosrCosp)));
    const float sinp = 2.0f * (q.w * q.y - q.z * q.x);
    const float pitch = std::fabs(sinp) >= 1.0f ? std::copysign(kHalfPi, sinp)
                                                : static_cast<float>(std::asin(static_cast<double>(sinp)));
    const float sinyCosp = 2.0f * (q.w * q.z + q.x * q.y);
    const float cosyCosp = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float yaw =
        static_cast<float>(std::atan2(static_cast<double>(sinyCosp), static_cast<double>(cosyCosp)));
    return {roll, pitch, yaw};
}

engine::Vector2 PUtil::TransformVector2(engine::Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// ---- collections ----

base::ListPtr PUtil::Clone(const base::ListPtr& list) {
    return list ? std::make_shared<base::List>(*list) : nullptr;
}

bool PUtil::IsArrayIntersection(const base::List& a, const base::List& b) {
    for (const base::Value& x : a)
        for (const base::Value& y : b)
            if (x == y) return true;
    return false;
}

base::DictPtr PUtil::ReverseDictionary(const base::Dict& dict) {
    auto out = std::make_shared<base::Dict>();
    for (const auto& [key, value] : dict) {
        base::Value& slot = (*out)[KeyText(value)];
        if (!slot.IsList()) slot = base::MakeList();
        slot.AsList()->push_back(base::Value(key));
    }
    return out;
}

base::DictPtr PUtil::ReverseDictionarySgl(const base::Dict& dict) {
    auto out = std::make_shared<base::Dict>();
    for (const auto& [key, value] : dict) {
        std::string text = KeyText(value);
        if (!out->Contains(text)) out->Append(std::move(text), base::Value(key));
    }
    return out;
}

// ---- debugging ----

void PUtil::Test_LogComponentsName(const engine::Node* node) {
    if (!node) return;
    for (const auto& c : node->Components())
        if (c->IsLive()) PDebug::Log("PUtil.Test_LogComponentsName: {0}", c->TypeName());
}

void PUtil::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using V = base::Value;
    base::ClassBuilder<PUtil>("PModule.PUtil", base::TypeKind::Static)
        .NoFactory()
        .Static("VersionCompare", [](std::string a, std::string b) { return VersionCompare(a, b); })
        .Params({"oriVersion", "newVersion"})
        .Static("IsInt", [](std::string text) { return IsInt(text); })
        .Params({"text"})
        .Static("Hex_to_Dec", [](std::string hex) { return Hex_to_Dec(hex); })
        .Params({"hex"})
        .Static("Hex_to_Dec01", [](std::string hex) { return Hex_to_Dec01(hex); })
        .Params({"hex"})
        .Static("Dec_to_Hex", [](std::int32_t v) { return Dec_to_Hex(v); })
        .Params({"value"})
        .Static("Dec01_to_Hex", [](float v) { return Dec01_to_Hex(v); })
        .Params({"value"})
        .Static("GetSign", [](double v) { return GetSign(v); })
        .Params({"value"})
        .Static("EqualsExt", [](V a, V b) { return EqualsExt(ToV3(a), ToV3(b)); })
        .Params({"a", "b"})
        .Static("StringIndexOf",
                [](std::string text, std::string value, int& prePos, int n) {
                    return StringIndexOf(text, std::string_view(value), prePos, n);
                })
        .Params({"text", "value", "prePos", "n"})
        .Static("StringLastIndexOf",
                [](std::string text, std::string value, int& prePos, int n) {
                    return StringLastIndexOf(text, std::string_view(value), prePos, n);
                })
        .Params({"text", "value", "prePos", "n"})
        .Static("GetPathSafeName", [](std::string name) { return GetPathSafeName(name); })
        .Params({"name"})
        .Static("ConvertToString",
                [](std::string enumType, std::int64_t value) {
                    auto name = ConvertToString(base::TypeRegistry::Instance().Find(enumType), value);
                    return name ? V(*name) : V();
                })
        .Params({"enumType", "value"})
        .Static("ConverToEnum",
                [](std::string enumType, std::string name) {
                    return ConverToEnum(base::TypeRegistry::Instance().Find(enumType), name);
                })
        .Params({"enumType", "name"})
        .Static("GetDicFromString", [](std::string json) { return GetDicFromString(json); })
        .Params({"json"})
        .Static("GetRandomString", [](int length, int type) { return GetRandomString(length, type); })
        .Params({"length", "type"})
        .Static("String2ByteArray", [](std::string text) { return base::MakeBytes(String2ByteArray(text)); })
        .Params({"text"})
        .Static("ByteArray2String", [](base::BytesPtr b) { return ByteArray2String(BytesOf(b)); })
        .Params({"bytes"})
        .Static("Int2Byte", [](std::int32_t v) { return base::MakeBytes(Int2Byte(v)); })
        .Params({"value"})
        .Static("Byte2Int", [](base::BytesPtr b) { return Byte2Int(BytesOf(b)); })
        .Params({"bytes"})
        .Static("Cstrlen", [](base::BytesPtr b) { return Cstrlen(BytesOf(b)); })
        .Params({"bytes"})
        .Static("Wstrlen",
                [](base::ListPtr units) {
                    std::vector<std::uint16_t> u;
                    if (units)
                        for (const V& x : *units) u.push_back(static_cast<std::uint16_t>(x.AsInt()));
                    return Wstrlen(u);
                })
        .Params({"units"})
        .Static("GetColor", [](float r, float g, float b) { return Of(GetColor(r, g, b)); })
        .Params({"r", "g", "b"})
        .Static("GetColorFromString", [](std::string hex) { return Of(GetColorFromString(hex)); })
        .Params({"hex"})
        .Static("EncodeColor", [](V c) { return EncodeColor(ToColor(c)); })
        .Params({"color"})
        .Static("DecodeColor", [](std::string text) { return Of(DecodeColor(text)); })
        .Params({"text"})
        .Static("RandomNumber", [](int min, int max) { return RandomNumber(min, max); })
        .Params({"min", "max"})
        .Static("RandomNumber",
                [](float min, float max, int precision) { return RandomNumber(min, max, precision); })
        .Params({"min", "max", "precision"})
        .Static("RandomRange",
                [](int min, int max, int count, bool repeat) { return RandomRange(min, max, count, repeat); })
        .Params({"min", "max", "count", "repeat"})
        .Static("GetRandomDir", [] { return Of(GetRandomDir()); })
        .Static("GetVectorFromAngle", [](float angle) { return Of(GetVectorFromAngle(angle)); })
        .Params({"angle"})
        .Static("GetAngleFromDir", [](V a, V b) { return GetAngleFromDir(ToV3(a), ToV3(b)); })
        .Params({"a", "b"})
        .Static("GetAngleFromPos",
                [](V dir, V pos, V target) { return GetAngleFromPos(ToV3(dir), ToV3(pos), ToV3(target)); })
        .Params({"dir", "pos", "target"})
        .Static("GetAngleFromVectorFloat",
                [](V v, int type) { return GetAngleFromVectorFloat(ToV3(v), type); })
        .Params({"vector", "type"})
        .Static("ToEulerAngles", [](V q) { return Of(ToEulerAngles(ToQuat(q))); })
        .Params({"quaternion"})
        .Static("TransformVector2", [](V v, float radians) { return Of(TransformVector2(ToV2(v), radians)); })
        .Params({"vector", "radians"})
        .Static("Vector3Clone", [](V v) { return Of(Vector3Clone(ToV3(v))); })
        .Params({"vector"})
        .Static("Vector3ListClone",
                [](base::ListPtr list) {
                    if (!list) return base::ListPtr();
                    auto out = base::MakeList();
                    for (const V& v : *list) out->push_back(Of(ToV3(v)));
                    return out;
                })
        .Params({"list"})
        .Static("Clone", [](base::ListPtr list) { return Clone(list); })
        .Params({"list"})
        .Static("IsArrayIntersection",
                [](base::ListPtr a, base::ListPtr b) { return a && b && IsArrayIntersection(*a, *b); })
        .Params({"a", "b"})
        .Static("ReverseDictionary",
                [](base::DictPtr d) { return d ? ReverseDictionary(*d) : base::DictPtr(); })
        .Params({"dic"})
        .Static("ReverseDictionarySgl",
                [](base::DictPtr d) { return d ? ReverseDictionarySgl(*d) : base::DictPtr(); })
        .Params({"dic"})
        .Static("Test_LogComponentsName",
                [](std::shared_ptr<engine::Node> node) { Test_LogComponentsName(node.get()); })
        .Params({"node"})
        .Static("ClearConsole", &PUtil::ClearConsole);
}

}  // namespace PModule
