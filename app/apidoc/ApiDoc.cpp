#include "ApiDoc.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "boot/Boot.h"
#include "engine/io/FileUtil.h"
#include "lua/LuaBind.h"

namespace apidoc {

namespace {

using base::FieldInfo;
using base::MethodInfo;
using base::TypeInfo;
using base::TypeKind;
using base::TypeRef;

constexpr const char* kRegenerate = "make api-docs";

// ---- types and values as scripts see them ----

std::string NamedType(const TypeInfo* t) {
    if (!t || !t->registered) return "any";
    if (t->kind != TypeKind::Builtin) return t->fullName;
    if (t->elementType) return NamedType(t->elementType) + "[]";
    static const std::pair<const char*, const char*> builtins[] = {
        {"base.Bool", "boolean"},      {"base.Int8", "integer"},   {"base.UInt8", "integer"},
        {"base.Int16", "integer"},     {"base.UInt16", "integer"}, {"base.Int32", "integer"},
        {"base.UInt32", "integer"},    {"base.Int64", "integer"},  {"base.UInt64", "integer"},
        {"base.Float", "number"},      {"base.Double", "number"},  {"base.String", "string"},
        {"base.Bytes", "string"},      {"base.List", "any[]"},     {"base.Dict", "table"},
        {"base.Function", "function"}, {"base.Void", "nil"},
    };
    for (const auto& [name, lua] : builtins)
        if (t->fullName == name) return lua;
    return "any";
}

std::string LuaType(const TypeRef& r);

// A callback whose signature is known: "fun(arg1: integer, arg2: string): boolean".
std::string CallbackType(const std::vector<TypeRef>& sig) {
    std::string s = "fun(";
    for (std::size_t i = 0; i + 1 < sig.size(); ++i)
        s += (i ? ", " : "") + std::string("arg") + std::to_string(i + 1) + ": " + LuaType(sig[i]);
    s += ")";
    if (!sig.empty())
        if (const std::string ret = LuaType(sig.back()); ret != "nil") s += ": " + ret;
    return s;
}

std::string LuaType(const TypeRef& r) {
    switch (r.form) {
        case TypeRef::Form::Named:
            if (r.callback) return CallbackType(*r.callback);
            return NamedType(r.type);
        case TypeRef::Form::Array:
            return (r.args.empty() ? std::string("any") : LuaType(r.args[0])) + "[]";
        case TypeRef::Form::Generic: {
            const std::string def = r.type ? r.type->fullName : "";
            if (def == "base.List`1" && r.args.size() == 1) return LuaType(r.args[0]) + "[]";
            if (def == "base.Dict`2" && r.args.size() == 2)
                return "table<" + LuaType(r.args[0]) + ", " + LuaType(r.args[1]) + ">";
            return "any";
        }
        case TypeRef::Form::GenericParam:
        case TypeRef::Form::Placeholder:
            return "any";
    }
    return "any";
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\')
            out += '\\', out += static_cast<char>(c);
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20)
            out += "\\" + std::to_string(c);
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string LuaLiteral(const base::Value& v) {
    if (v.IsNull()) return "nil";
    if (v.IsBool()) return v.AsBool() ? "true" : "false";
    if (v.IsInteger()) return std::to_string(v.AsInt64());
    if (v.IsDouble()) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v.AsDouble());
        std::string s(buf, r.ptr);
        if (s.find_first_of(".en") == std::string::npos) s += ".0";
        return s;
    }
    if (v.IsString()) return Quoted(v.AsString());
    if (v.IsList()) {
        std::string s = "{";
        for (const auto& e : *v.AsList()) s += (s.size() > 1 ? ", " : "") + LuaLiteral(e);
        return s + "}";
    }
    if (v.IsDict()) {
        std::string s = "{";
        for (const auto& [k, e] : *v.AsDict()) s += (s.size() > 1 ? ", " : "") + k + " = " + LuaLiteral(e);
        return s + "}";
    }
    return "(a value)";
}

// ---- what a class offers ----

bool Constructible(const TypeInfo* t) {
    return t->factory && (t->kind == TypeKind::Plain || t->kind == TypeKind::Record);
}

// Lua's own globals: a class whose short name is one of them keeps only its full name.
bool LuaGlobal(const std::string& n) {
    static const std::set<std::string> names = {
        "_G",     "_VERSION",     "assert",   "collectgarbage", "coroutine", "debug",        "dofile",
        "error",  "getmetatable", "io",       "ipairs",         "load",      "loadfile",     "math",
        "next",   "os",           "package",  "pairs",          "pcall",     "print",        "rawequal",
        "rawget", "rawlen",       "rawset",   "require",        "select",    "setmetatable", "string",
        "table",  "tonumber",     "tostring", "type",           "utf8",      "warn",         "xpcall",
        "IsLive",
    };
    return names.count(n) > 0;
}

// The short name is a global of its own when no other class has it.
bool GlobalShortName(const TypeInfo* t) {
    return base::TypeRegistry::Instance().Find(t->shortName) == t && !LuaGlobal(t->shortName);
}

std::vector<const TypeInfo*> BoundTypes(const std::string& module) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : base::TypeRegistry::Instance().TypesOf(module))
        if (PModule::LuaBinding::Binds(t)) out.push_back(t);
    // Owners before the classes nested in them, as the binding installs them.
    std::stable_sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) {
        return std::count(a->fullName.begin(), a->fullName.end(), '.') <
               std::count(b->fullName.begin(), b->fullName.end(), '.');
    });
    return out;
}

std::vector<std::string> Modules() {
    std::vector<std::string> out;
    for (const std::string& m : base::TypeRegistry::Instance().Modules())
        if (m != "base" && !BoundTypes(m).empty()) out.push_back(m);
    return out;
}

struct Members {
    std::vector<const MethodInfo*> methods, statics, generic;
    std::vector<const FieldInfo*> fields, staticFields;
};

Members MembersOf(const TypeInfo* t) {
    Members m;
    for (const auto& mp : t->methods) {
        if (!mp->isPublic) continue;
        if (mp->IsGenericDefinition())
            m.generic.push_back(mp.get());
        else
            (mp->isStatic ? m.statics : m.methods).push_back(mp.get());
    }
    for (const FieldInfo& f : t->fields)
        if (f.isPublic) (f.isStatic ? m.staticFields : m.fields).push_back(&f);
    return m;
}

// ---- the page ----

std::string Anchor(const std::string& heading) {
    std::string a;
    for (char c : heading) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ' || c == '-')
            a += '-';
        else if (c == '_')
            a += '_';
    }
    return a;
}

std::string Link(const TypeInfo* t) {
    return "[" + t->fullName + "](#" + Anchor(t->fullName) + ")";
}

std::string Signature(const MethodInfo& m) {
    std::string s = m.name;
    if (m.genericArity > 0) {
        s += "<";
        for (int i = 0; i < m.genericArity; ++i) s += (i ? ", T" : "T") + std::to_string(i);
        s += ">";
    }
    s += "(";
    std::vector<std::string> extra;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        const auto& p = m.params[i];
        if (i) s += ", ";
        s += p.name + ": " + LuaType(p.type);
        if (p.hasDefault) s += " = " + LuaLiteral(p.defaultValue);
        if (p.type.byRef) {
            s += " (in and out)";
            extra.push_back(p.name);
        }
    }
    s += ")";
    const std::string ret = LuaType(m.ret);
    std::vector<std::string> results;
    if (ret != "nil") results.push_back(ret);
    for (const auto& e : extra) results.push_back(e);
    if (!results.empty()) {
        s += " -> ";
        for (std::size_t i = 0; i < results.size(); ++i) s += (i ? ", " : "") + results[i];
    }
    return s;
}

std::string FieldLine(const FieldInfo& f) {
    std::string s = "- `" + f.name + ": " + LuaType(f.type) + "`";
    if (!f.set) s += " (read-only)";
    return s + "\n";
}

std::string KindLine(const TypeInfo* t) {
    const std::string shortName = GlobalShortName(t) ? t->shortName : t->fullName;
    switch (t->kind) {
        case TypeKind::Singleton:
            return "Singleton controller (a plain object): reach it with `PSltCtr.Slt(\"" + t->shortName +
                   "\", true)` and call its methods with `:`.";
        case TypeKind::NodeSingleton:
            return "Singleton controller on a node of its own (\"singleton_" + t->fullName +
                   "\"): reach it with `PSltCtr.Slt(\"" + t->shortName +
                   "\", true)` and call its methods with `:`.";
        case TypeKind::Static:
            return "Static class: call `" + shortName + ".Name(...)`.";
        case TypeKind::Enum:
            return "Enumeration: integer values, read-only.";
        case TypeKind::Interface:
            return "Interface.";
        case TypeKind::Component:
            return "Node component.";
        case TypeKind::Asset:
            return "Asset type.";
        case TypeKind::Record:
            return Constructible(t) ? "Record: `" + shortName + "({field = value, ...})` makes one."
                                    : "Record.";
        default:
            return Constructible(t) ? "Class: `" + shortName + "({field = value, ...})` makes one."
                                    : "Class.";
    }
}

void ClassSection(std::string& out, const TypeInfo* t) {
    out += "### " + t->fullName + "\n\n" + KindLine(t);
    if (t->base && PModule::LuaBinding::Binds(t->base)) out += " Base: " + Link(t->base) + ".";
    if (GlobalShortName(t)) out += " Global: `" + t->shortName + "`.";
    out += "\n\n";
    if (t->kind == TypeKind::Enum) {
        for (const auto& [name, value] : t->enumValues)
            out += "- `" + name + " = " + std::to_string(value) + "`\n";
        out += "\n";
        return;
    }
    const Members m = MembersOf(t);
    const std::string owner = GlobalShortName(t) ? t->shortName : t->fullName;
    auto methods = [&out](const char* title, const std::vector<const MethodInfo*>& list) {
        if (list.empty()) return;
        out += title;
        for (const MethodInfo* mi : list) out += "- `" + Signature(*mi) + "`\n";
        out += "\n";
    };
    methods("Methods (`obj:Name(...)`):\n\n", m.methods);
    methods(("Static methods (`" + owner + ".Name(...)`):\n\n").c_str(), m.statics);
    methods(
        "Generic methods (not called directly: `PReflectCtr.MakeGenericMethodExt` closes one over its "
        "type arguments and gives the method to call):\n\n",
        m.generic);
    auto fields = [&out](const std::string& title, const std::vector<const FieldInfo*>& list) {
        if (list.empty()) return;
        out += title;
        for (const FieldInfo* f : list) out += FieldLine(*f);
        out += "\n";
    };
    fields("Fields and properties (`obj.name`):\n\n", m.fields);
    fields("Static fields and properties (`" + owner + ".name`):\n\n", m.staticFields);
    if (!t->events.empty()) {
        out += "Events (`obj.Name:Add(fn)`, `obj.Name:Remove(fn)`):\n\n";
        for (const auto& e : t->events) out += "- `" + e.name + "` (" + LuaType(e.handlerType) + ")\n";
        out += "\n";
    }
}

std::string Page() {
    std::string out =
        "# The Lua API\n\n"
        "Generated from the type registry after boot by `" +
        std::string(kRegenerate) +
        "`: do not edit it by hand. A test fails when it differs from what the registry gives.\n\n"
        "Every class is a table under its full name (`PModule.PResCtr`, `engine.Node`) and, when no other "
        "class shares it, under its short name (`PResCtr`). Static members are called with a dot "
        "(`PSltCtr.Slt(\"PResCtr\", true)`); the methods of an object with a colon (`res:LoadRes(...)`). "
        "Controllers are singletons: `PSltCtr.Slt(name, true)` makes or finds one, `PSltCtr.Slt(name, "
        "false)` only finds it. Parameters with a default may be left out from the end; a parameter "
        "marked \"in and out\" is also returned after the result. `pairs(Class)` lists what a class "
        "offers. Types are Lua's (`integer`, `number`, `string`, `boolean`, `table`, `function`, `T[]` "
        "for arrays) or class names; a callback whose arguments are known shows them "
        "(`fun(arg1: integer, arg2: string)`); records such as vectors and colours cross as tables of "
        "their fields. The same data, as annotations for the Lua language server, is in `docs/lua-types/`; "
        "`docs/lua-guide.md` tells how a game is put together.\n\n";
    out += "## Contents\n\n";
    for (const std::string& module : Modules()) {
        const auto types = BoundTypes(module);
        out += "- [" + module + "](#" + Anchor(module) + ") (" + std::to_string(types.size()) + " classes): ";
        for (std::size_t i = 0; i < types.size(); ++i) out += (i ? ", " : "") + Link(types[i]);
        out += "\n";
    }
    out += "\n";
    for (const std::string& module : Modules()) {
        out += "## " + module + "\n\n";
        for (const TypeInfo* t : BoundTypes(module)) ClassSection(out, t);
    }
    while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

// ---- the annotation stubs ----

std::string ParamName(const std::string& n, std::size_t i) {
    static const std::set<std::string> keywords = {
        "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
        "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};
    if (n.empty()) return "arg" + std::to_string(i + 1);
    return keywords.count(n) ? n + "_" : n;
}

// The trailing parameters a script may leave out.
std::size_t Required(const MethodInfo& m) {
    std::size_t n = m.params.size();
    while (n > 0 && (m.params[n - 1].hasDefault || m.params[n - 1].type.byRef)) --n;
    return n;
}

std::string Results(const MethodInfo& m) {
    std::vector<std::string> r;
    if (const std::string ret = LuaType(m.ret); ret != "nil") r.push_back(ret);
    for (const auto& p : m.params)
        if (p.type.byRef) r.push_back(LuaType(p.type));
    std::string s;
    for (std::size_t i = 0; i < r.size(); ++i) s += (i ? ", " : "") + r[i];
    return s;
}

std::string Overload(const TypeInfo* t, const MethodInfo& m, bool instance) {
    std::string s = "---@overload fun(";
    bool first = true;
    if (instance) {
        s += "self: " + t->fullName;
        first = false;
    }
    const std::size_t required = Required(m);
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        s += (first ? "" : ", ") + ParamName(m.params[i].name, i) + (i >= required ? "?" : "") + ": " +
             LuaType(m.params[i].type);
        first = false;
    }
    s += ")";
    if (const std::string r = Results(m); !r.empty()) s += ": " + r;
    return s + "\n";
}

void Function(std::string& out, const TypeInfo* t, const std::vector<const MethodInfo*>& group,
              bool instance) {
    const MethodInfo& m = *group.front();
    for (std::size_t i = 1; i < group.size(); ++i) out += Overload(t, *group[i], instance);
    const std::size_t required = Required(m);
    std::string names;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        const auto& p = m.params[i];
        const std::string n = ParamName(p.name, i);
        out += "---@param " + n + (i >= required ? "?" : "") + " " + LuaType(p.type);
        if (p.hasDefault) out += " default " + LuaLiteral(p.defaultValue);
        if (p.type.byRef) out += " in and out: also returned";
        out += "\n";
        names += (i ? ", " : "") + n;
    }
    if (const std::string r = Results(m); !r.empty()) out += "---@return " + r + "\n";
    out += "function " + t->fullName + (instance ? ":" : ".") + m.name + "(" + names + ") end\n\n";
}

// Methods by name, in the order of their first overload.
std::vector<std::vector<const MethodInfo*>> Groups(const std::vector<const MethodInfo*>& list) {
    std::vector<std::vector<const MethodInfo*>> out;
    for (const MethodInfo* m : list) {
        auto it =
            std::find_if(out.begin(), out.end(), [m](const auto& g) { return g.front()->name == m->name; });
        if (it == out.end())
            out.push_back({m});
        else
            it->push_back(m);
    }
    return out;
}

void ClassStub(std::string& out, const TypeInfo* t) {
    const std::string kind = KindLine(t);
    out += "---" + kind + "\n";
    if (t->kind == TypeKind::Enum) {
        out += "---@enum " + t->fullName + "\n" + t->fullName + " = {\n";
        for (const auto& [name, value] : t->enumValues)
            out += "    " + name + " = " + std::to_string(value) + ",\n";
        out += "}\n";
    } else {
        out += "---@class " + t->fullName;
        if (t->base && PModule::LuaBinding::Binds(t->base)) out += ": " + t->base->fullName;
        out += "\n";
        const Members m = MembersOf(t);
        for (const auto* list : {&m.fields, &m.staticFields})
            for (const FieldInfo* f : *list)
                out += "---@field " + f->name + " " + LuaType(f->type) + (f->set ? "" : " read-only") + "\n";
        for (const auto& e : t->events)
            out += "---@field " + e.name +
                   " {Add: fun(self, handler: function), Remove: fun(self, handler: function)}\n";
        out += t->fullName + " = {}\n";
    }
    if (GlobalShortName(t)) out += t->shortName + " = " + t->fullName + "\n";
    out += "\n";
    if (t->kind == TypeKind::Enum) return;
    const Members m = MembersOf(t);
    for (const auto& g : Groups(m.statics)) Function(out, t, g, false);
    for (const auto& g : Groups(m.methods)) Function(out, t, g, true);
}

std::string Stubs(const std::string& module) {
    std::string out = "---@meta\n-- The classes of the module \"" + module +
                      "\" as scripts see them. Generated from the " + "type registry by `" + kRegenerate +
                      "`: do not edit it by hand.\n\n";
    const auto types = BoundTypes(module);
    std::set<std::string> classes, tables;
    for (const TypeInfo* t : types) classes.insert(t->fullName);
    // Namespace tables that are no class, outer ones first.
    std::vector<std::string> spaces;
    for (const TypeInfo* t : types)
        for (std::size_t dot = t->fullName.find('.'); dot != std::string::npos;
             dot = t->fullName.find('.', dot + 1)) {
            const std::string ns = t->fullName.substr(0, dot);
            if (!classes.count(ns) && tables.insert(ns).second) spaces.push_back(ns);
        }
    std::stable_sort(spaces.begin(), spaces.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '.') < std::count(b.begin(), b.end(), '.');
    });
    for (const std::string& ns : spaces) out += ns + " = {}\n";
    if (!spaces.empty()) out += "\n";
    for (const TypeInfo* t : types) ClassStub(out, t);
    while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

}  // namespace

std::map<std::string, std::string> Generate() {
    PModule::RegisterAllTypes();
    std::map<std::string, std::string> docs;
    docs["lua-api.md"] = Page();
    for (const std::string& module : Modules()) docs["lua-types/" + module + ".lua"] = Stubs(module);
    return docs;
}

bool Write(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    const auto docs = Generate();
    std::error_code ec;
    // Stubs of modules that are gone go too.
    if (fs::is_directory(dir + "/lua-types", ec))
        for (const auto& e : fs::directory_iterator(dir + "/lua-types", ec))
            if (e.path().extension() == ".lua" && !docs.count("lua-types/" + e.path().filename().string()))
                fs::remove(e.path(), ec);
    for (const auto& [path, text] : docs) {
        const std::string target = dir + "/" + path;
        fs::create_directories(fs::path(target).parent_path(), ec);
        if (!engine::WriteFileAtomic(target, text)) {
            error = "cannot write " + target;
            return false;
        }
    }
    return true;
}

}  // namespace apidoc
