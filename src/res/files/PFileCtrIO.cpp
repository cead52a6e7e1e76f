#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "base/Text.h"
#include "base/TypeRegistry.h"
#include "res/codec/PEncode.h"
#include "res/files/PFileCtr.h"
#include "res/files/PFileCtrDetail.h"
#include "res/files/SafePath.h"

namespace PModule {

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void WriteWhole(const std::string& path, const void* data, std::size_t size) {
    PFileCtr::DirExistOrCreate(path);
    filedetail::FileStage stage(path);
    stage.Write(data, size);
    stage.Commit();
}

// Seven-bit ASCII of the text: every character outside it (a UTF-16 unit, a surrogate pair
// counting once) becomes "?".
std::string AsciiForm(std::string_view text) {
    std::u16string units = base::ToUtf16(text);
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            ++i;
        out += '?';
    }
    return out;
}

}  // namespace

base::BytesPtr PFileCtr::ReadBinary(const std::string& path) {
    if (!FileExists(path)) return nullptr;
    return base::MakeBytes(filedetail::ReadAll(path));
}

void PFileCtr::WriteBinary(const std::string& path, const base::BytesPtr& buffer) {
    if (!buffer) throw std::invalid_argument("WriteBinary: the buffer is null");
    WriteWhole(path, buffer->data(), buffer->size());
}

void PFileCtr::Save2File(const std::string& path, std::string_view content) {
    WriteWhole(path, content.data(), content.size());
}

std::string PFileCtr::DeleteFile(const std::string& path) {
    if (!FileExists(path)) return {};
    fs::remove(path);
    return path;
}

bool PFileCtr::CopyFiles2Dir(const std::string& srcDir, const std::string& desDir,
                             const std::vector<std::string>& excludePattern, const std::string& searchPattern,
                             SearchDepth option) {
    std::string src = filedetail::FullPath(srcDir);
    std::vector<std::string> files = GetAllFileNames(src, excludePattern, searchPattern, option);
    src = DirSepCharLast(src, true);
    for (const std::string& file : files) {
        // Only the leading folder is cut: the same text deeper in the path is part of the name.
        std::string rel = file.compare(0, src.size(), src) == 0 ? file.substr(src.size()) : file;
        std::string target = SafePath::Join(desDir, rel);
        DirExistOrCreate(target);
        filedetail::FileStage stage(target);
        filedetail::CopyInto(file, stage);
        stage.Commit();
    }
    return true;
}

std::string PFileCtr::CreateMD5(std::string_view input, bool isData) {
    if (isData) return Upper(PEncode::MD5Str(AsciiForm(input)));
    return Upper(PEncode::MD5File(std::string(input)));
}

std::map<std::string, std::string> PFileCtr::GetOldMresMd5s(const std::string& path) {
    std::map<std::string, std::string> out;
    try {
        if (!FileExists(path)) return out;
        std::string line;
        {
            std::ifstream in(path, std::ios::binary);
            if (!in) filedetail::Fail("Could not open file", path, errno);
            std::getline(in, line);
        }
        fs::remove(path);
        if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return out;
        nlohmann::ordered_json j = dataparse_detail::ParseTree(line);
        // A stored null is an empty list, not a missing one.
        if (j.is_null()) return out;
        if (!j.is_object())
            throw DataParseError("expected a JSON object, found " + std::string(j.type_name()));
        for (const auto& [k, v] : j.items()) out[k] = dataparse_detail::ScalarText(v);
    } catch (const std::exception& e) {
        std::cout << "Exception: " << e.what() << std::endl;
        return {};
    }
    return out;
}

namespace {
std::string TypeTag(const std::type_info& type) {
    const base::TypeInfo* info = base::TypeRegistry::Instance().Find(type);
    if (!info || !info->registered || info->fullName.empty())
        throw std::invalid_argument(std::string("the record type is not registered: ") + type.name());
    return info->fullName;
}
}  // namespace

namespace {

base::BytesPtr SerializedWithTag(const std::function<std::string()>& tag,
                                 const std::function<nlohmann::ordered_json()>& tree) {
    try {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        doc["type"] = tag();
        doc["data"] = tree();
        return base::MakeBytes(nlohmann::ordered_json::to_cbor(doc));
    } catch (const std::exception& e) {
        PDebug::Log(std::string("Failed to serialize. Reason: ") + e.what());
        throw;
    }
}

void DeserializedWithTag(const std::function<std::string()>& tagOf, const base::BytesPtr& binary,
                         const std::function<void(const nlohmann::ordered_json&)>& build) {
    try {
        if (!binary) throw std::invalid_argument("no data");
        std::string tag = tagOf();
        nlohmann::ordered_json doc = dataparse_detail::ParseBinaryTree(*binary);
        if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string() || !doc.contains("data"))
            throw std::invalid_argument("not a serialised record");
        if (doc["type"].get<std::string>() != tag)
            throw std::invalid_argument("the data holds a " + doc["type"].get<std::string>() + ", not a " +
                                        tag);
        build(doc["data"]);
    } catch (const std::exception& e) {
        PDebug::Log(std::string("Failed to deserialize. Reason: ") + e.what());
        throw;
    }
}

std::string TagOf(const base::TypeInfo* info) {
    if (!info || !info->registered || info->fullName.empty() || info->kind == base::TypeKind::Builtin)
        throw std::invalid_argument("the record type is not registered");
    return info->fullName;
}

}  // namespace

base::BytesPtr PFileCtr::Serialized(const std::type_info& type,
                                    const std::function<nlohmann::ordered_json()>& tree) {
    return SerializedWithTag([&] { return TypeTag(type); }, tree);
}

void PFileCtr::Deserialized(const std::type_info& type, const base::BytesPtr& binary,
                            const std::function<void(const nlohmann::ordered_json&)>& build) {
    DeserializedWithTag([&] { return TypeTag(type); }, binary, build);
}

base::BytesPtr PFileCtr::BinarySerializeObject(const base::Value& obj) {
    const base::TypeInfo* type = obj.IsObject() ? obj.AsObject()->Type() : nullptr;
    return SerializedWithTag([&] { return TagOf(type); },
                             [&] {
                                 nlohmann::ordered_json data = nlohmann::ordered_json::object();
                                 for (const base::TypeInfo* t = type; t; t = t->base)
                                     for (const base::FieldInfo& f : t->fields)
                                         if (!f.isStatic && f.get && !data.contains(f.name))
                                             data[f.name] = dataparse_detail::ValueToTree(f.Get(obj));
                                 return data;
                             });
}

base::Value PFileCtr::BinaryDeserializeObject(const base::TypeInfo* type, const base::BytesPtr& binary) {
    base::Value out;
    DeserializedWithTag([&] { return TagOf(type); }, binary,
                        [&](const nlohmann::ordered_json& data) {
                            if (data.is_null()) return;
                            base::ObjectPtr made = type->Create();
                            if (!made)
                                throw std::invalid_argument(type->fullName + " cannot be made by scripts");
                            out = base::Value(made);
                            const base::Value fields =
                                PDataParse::JSONParse(dataparse_detail::DumpTree(data, JsonFormatting::None));
                            if (const base::DictPtr& d = fields.AsDict())
                                for (const auto& [name, value] : *d)
                                    if (const base::FieldInfo* f =
                                            type->FindField(name, base::Bind::Instance | base::Bind::Public))
                                        f->Set(out, value);
                        });
    return out;
}

base::BytesPtr PFileCtr::ReadForDeserialize(const std::string& path) {
    try {
        return base::MakeBytes(filedetail::ReadAll(path));
    } catch (const std::exception& e) {
        PDebug::Log(std::string("Failed to deserialize. Reason: ") + e.what());
        throw;
    }
}

void PFileCtr::LinkFile(const std::string&, const std::string&) {}

std::string PFileCtr::RunCommond(const std::string&) {
    throw std::runtime_error("RunCommond: there is no command program on this platform");
}

}  // namespace PModule
