/*
 * Reads JSON node templates, checks them against the type registry and turns their property values
 * into run-time values. Parsing checks structure alone and stops at the first error, so it needs
 * no registered types. CheckNodeTemplate then looks up component types and property names and
 * gathers the problems it finds. ResolveTemplateValue comes last, because references can only be
 * followed once a node tree exists below the given root.
 */
#include "engine/object/SceneFormat.h"

#include <nlohmann/json.hpp>

#include "base/Limits.h"
#include "base/TypeRegistry.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Turns JSON nodes into NodeDesc trees by recursion between Node and NodeBody. Each check returns
// false on failure, which unwinds the whole recursion and leaves one message in error.
struct Parser {
    std::string error;
    // Names from the document's name down to the node being read; joined only for a message.
    std::vector<std::string_view> path;
    const std::int64_t maxDepth = base::GetLimits().templateDepth;

    // Joins the names with slashes: a document "Level" with node "Door" and child "Knob" gives
    // "Level/Door/Knob".
    std::string Where() const {
        std::string w;
        for (std::string_view p : path) {
            if (!w.empty()) w += '/';
            w += p;
        }
        return w;
    }
    // Builds the message at once, while the names that path points to still exist. It returns
    // false so that a check can fail and leave in one statement.
    bool Fail(const std::string& what) {
        error = Where() + ": " + what;
        return false;
    }

    // A missing key succeeds and leaves out at its default. The elements are checked before they
    // are converted, because get<float> throws on a value that is not a number and nothing here
    // would catch it.
    bool Vec3(const json& j, const char* key, Vector3& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_array() || it->size() != 3) return Fail(std::string("\"") + key + "\" must be 3 numbers");
        for (const auto& e : *it)
            if (!e.is_number()) return Fail(std::string("\"") + key + "\" must be 3 numbers");
        out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        return true;
    }

    // A reference is {"$ref": path} with an optional "$component" type name, nothing else.
    bool References(const json& j) {
        // Searches lists and objects at any depth, since a reference may sit inside a nested
        // record or array. Other values pass unchecked.
        if (j.is_array()) {
            for (const auto& e : j)
                if (!References(e)) return false;
            return true;
        }
        if (!j.is_object()) return true;
        if (auto r = j.find("$ref"); r != j.end()) {
            if (!r->is_string()) return Fail("\"$ref\" must be a path string");
            for (const auto& [key, value] : j.items()) {
                if (key == "$ref") continue;
                if (key != "$component") return Fail("a reference holds only \"$ref\" and \"$component\"");
                if (!value.is_string() || value.get<std::string>().empty())
                    return Fail("\"$component\" must be a type name");
            }
            return true;
        }
        for (const auto& [key, value] : j.items())
            if (!References(value)) return false;
        return true;
    }

    bool Node(const json& j, NodeDesc& d) {
        if (!j.is_object()) return Fail("a node must be an object");
        auto name = j.find("name");
        // The name is read before anything else so that later messages can include it; an error
        // about the name itself shows the parent's path.
        if (name == j.end() || !name->is_string()) return Fail("a node needs a \"name\" string");
        d.name = name->get<std::string>();
        // path holds a view into d.name, so d must be neither moved nor renamed before the pop.
        // That is why a child joins its parent's list only after Node has returned.
        path.push_back(d.name);
        const bool ok = NodeBody(j, d);
        if (ok) path.pop_back();  // a failure keeps the path for its message
        return ok;
    }

    bool NodeBody(const json& j, NodeDesc& d) {
        // The document's name takes the first place in path and does not count as a level. With a
        // limit of 3, a third-level node has a path of 4 names and passes; its child has 5, and 4
        // > 3 fails.
        if (static_cast<std::int64_t>(path.size()) - 1 > maxDepth)
            return Fail("nodes nested deeper than " + std::to_string(maxDepth) + " levels");
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) return Fail("\"active\" must be true or false");
            d.active = a->get<bool>();
        }
        if (auto l = j.find("layer"); l != j.end()) {
            if (!l->is_number_integer() || l->get<int>() < 0 || l->get<int>() > 31)
                return Fail("\"layer\" must be an integer from 0 to 31");
            d.layer = l->get<int>();
        }
        if (auto t = j.find("tag"); t != j.end()) {
            if (!t->is_string()) return Fail("\"tag\" must be a string");
            d.tag = t->get<std::string>();
        }
        if (!Vec3(j, "position", d.position) || !Vec3(j, "rotation", d.rotation) ||
            !Vec3(j, "scale", d.scale))
            return false;
        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array()) return Fail("\"components\" must be a list");
            for (const auto& c : *cs) {
                if (!c.is_object()) return Fail("a component must be an object");
                auto type = c.find("type");
                if (type == c.end() || !type->is_string() || type->get<std::string>().empty())
                    return Fail("a component needs a \"type\" string");
                ComponentDesc cd;
                cd.type = type->get<std::string>();
                if (auto e = c.find("enabled"); e != c.end()) {
                    if (!e->is_boolean()) return Fail("\"enabled\" must be true or false");
                    cd.enabled = e->get<bool>();
                }
                if (auto p = c.find("properties"); p != c.end()) {
                    if (!p->is_object()) return Fail("\"properties\" must be an object");
                    // The form of references is checked on the JSON, before conversion, so that
                    // Reference can later read "$ref" and "$component" as strings.
                    if (!References(*p)) return false;
                    cd.properties = JsonToValue(*p).AsDict();
                }
                d.components.push_back(std::move(cd));
            }
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) return Fail("\"children\" must be a list");
            for (const auto& c : *ch) {
                NodeDesc child;
                if (!Node(c, child)) return false;
                d.children.push_back(std::move(child));
            }
        }
        return true;
    }
};

const base::TypeInfo* NamedType(const base::TypeRef& t) {
    return t.form == base::TypeRef::Form::Named ? t.type : nullptr;
}

// Finds the node or component that a reference names, with the path taken from root and an empty
// path meaning root itself. A failure adds a message and gives an empty value, so resolving goes
// on and one pass can report several bad references.
base::Value Reference(const base::Dict& d, Node& root, std::vector<std::string>& errors) {
    const std::string path = d.Get("$ref").AsString();
    Node* n = path.empty() ? &root : root.Find(path);
    if (!n) {
        errors.push_back("no node '" + path + "' below '" + root.GetName() + "'");
        return {};
    }
    const base::Value* typeName = d.Find("$component");
    if (!typeName) return base::Value(n->SharedAs<base::Object>());
    const base::TypeInfo* type = base::TypeRegistry::Instance().Find(typeName->AsString());
    // An unknown type name and a component missing from the node end in the same message.
    std::shared_ptr<Component> c = type ? n->GetComponent(type) : nullptr;
    if (!c) {
        errors.push_back("no '" + typeName->AsString() + "' on '" + path + "'");
        return {};
    }
    return base::Value(std::static_pointer_cast<base::Object>(c));
}

}  // namespace

// Resolves a value by recursion, guided by the declared type of the place it goes to. Dictionaries
// and lists are built anew instead of being changed, so the same template can be resolved again
// for another root. Other values come back as they are.
base::Value ResolveTemplateValue(const base::Value& v, const base::TypeRef& type, Node& root,
                                 std::vector<std::string>& errors) {
    if (const base::DictPtr& d = v.AsDict()) {
        // Tested before the declared type, so a dictionary with this key is a reference even where
        // a record is expected.
        if (d->Contains("$ref")) return Reference(*d, root, errors);
        const base::TypeInfo* t = NamedType(type);
        // Only a record type with a factory can be filled field by field. If the type does not
        // fit, or Create gives null, the dictionary is handled as a plain one below.
        if (t && t->kind == base::TypeKind::Record && t->factory) {
            base::ObjectPtr record = t->Create();
            if (record) {
                const base::Value self(record);
                for (const auto& [key, value] : *d) {
                    const base::FieldInfo* f =
                        t->FindField(key, base::Bind::Instance | base::Bind::Public | base::Bind::NonPublic);
                    if (!f || !f->set) {
                        errors.push_back("'" + t->fullName + "' has no settable field '" + key + "'");
                        continue;
                    }
                    // The value is resolved first, so a nested record is complete before it is
                    // stored. A failed reference still sets the field, to an empty value.
                    f->Set(self, ResolveTemplateValue(value, f->type, root, errors));
                }
                return self;
            }
        }
        // A plain dictionary keeps its keys; references inside it are resolved all the same.
        auto out = std::make_shared<base::Dict>();
        out->Reserve(d->Size());
        // Inside a plain dictionary no declared type is known, so an empty TypeRef is passed down
        // with each entry.
        for (const auto& [key, value] : *d) out->Append(key, ResolveTemplateValue(value, {}, root, errors));
        return base::Value(std::move(out));
    }
    if (const base::ListPtr& l = v.AsList()) {
        // An array field passes its element type on, so dictionaries in an array of records become
        // records. In any other case the elements are resolved without a type.
        const base::TypeRef elem =
            type.form == base::TypeRef::Form::Array && !type.args.empty() ? type.args[0] : base::TypeRef{};
        auto out = std::make_shared<base::List>();
        out->reserve(l->size());
        for (const base::Value& e : *l) out->push_back(ResolveTemplateValue(e, elem, root, errors));
        return base::Value(std::move(out));
    }
    return v;
}

// Use out only when this returns true: once the document's name has been accepted, a later failure
// leaves the new name and the nodes read so far in it.
bool ParseNodeTemplate(std::string_view text, NodeTemplate& out, std::string& error) {
    // Reading and building the tree recurse per level: the nesting is bounded while parsing.
    const std::int64_t maxDepth = base::GetLimits().jsonDepth;
    struct TooDeep {};
    json::parser_callback_t bound = [maxDepth](int depth, json::parse_event_t, json&) {
        // Throwing ends the parse at once; returning false would only discard the value and let
        // the parser go on.
        if (depth > maxDepth) throw TooDeep{};
        return true;
    };
    json j;
    try {
        j = json::parse(text, bound);
    } catch (const TooDeep&) {
        error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    } catch (const json::exception& e) {
        error = "not valid JSON: " + JsonErrorText(e);
        return false;
    }
    if (!j.is_object()) {
        error = "the document must be an object";
        return false;
    }
    Parser p;
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "the document needs a \"name\" string";
        return false;
    }
    out.name = name->get<std::string>();
    out.nodes.clear();
    auto nodes = j.find("nodes");
    if (nodes == j.end() || !nodes->is_array()) {
        error = "the document needs a \"nodes\" list";
        return false;
    }
    p.path.push_back(out.name);
    for (const auto& n : *nodes) {
        NodeDesc d;
        if (!p.Node(n, d)) {
            error = p.error;
            return false;
        }
        out.nodes.push_back(std::move(d));
    }
    return true;
}

bool LoadNodeTemplateFile(const std::string& path, NodeTemplate& out, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    if (!ParseNodeTemplate(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

// Checks a node and then its children, and goes on after a problem so that one call reports them
// together. Only component types and the names of their direct properties are looked at; keys
// inside nested records and the targets of references come up in ResolveTemplateValue.
void CheckNode(const NodeDesc& d, const std::string& path, std::vector<std::string>& problems) {
    const std::string here = path + "/" + d.name;
    auto& reg = base::TypeRegistry::Instance();
    // Looked up on the first call and kept, as the recursion needs it for each component.
    static const base::TypeInfo* component = reg.Declare(typeid(Component));
    for (const auto& cd : d.components) {
        const base::TypeInfo* t = reg.Find(cd.type);
        if (!t || !t->IsA(component)) {
            problems.push_back(here + ": unknown component type '" + cd.type + "'");
            continue;
        }
        // A component without properties has no dictionary to walk.
        if (!cd.properties) continue;
        for (const auto& [key, value] : *cd.properties)
            if (!t->FindField(key, base::Bind::Instance | base::Bind::Public | base::Bind::NonPublic))
                problems.push_back(here + ": '" + cd.type + "' has no property '" + key + "'");
    }
    for (const auto& c : d.children) CheckNode(c, here, problems);
}

}  // namespace

// An empty result means that the component types and their direct property names are known, not
// that the references will resolve.
std::vector<std::string> CheckNodeTemplate(const NodeTemplate& t) {
    std::vector<std::string> problems;
    for (const auto& n : t.nodes) CheckNode(n, t.name, problems);
    return problems;
}

}  // namespace engine
