#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "engine/math/Math.h"

namespace engine {

class Node;

// Node templates and scenes share one JSON format:
//   { "name": "GameLogin",
//     "nodes": [ { "name": "Entry", "active": true, "layer": 0, "tag": "Untagged",
//                  "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//                  "components": [ { "type": "PModule.GameEntry", "enabled": true,
//                                    "properties": { "field": 1 } } ],
//                  "children": [ ... ] } ] }
// Rotation is Euler angles in degrees. A node template holds one node.
//
// A property may name a node of the same template: {"$ref": "Panel/Title"} is the node at that
// path below the template's top node ("" is the top node itself); with "$component":
// "engine.Text" it is that node's first component of the type. A dictionary given for a field
// whose type is a record class makes a new record of it with those fields, and a list for an
// array field is converted element by element, so a list of records (references inside
// included) can be written in place.
struct ComponentDesc {
    std::string type;
    bool enabled = true;
    base::DictPtr properties;
};

struct NodeDesc {
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
};

struct NodeTemplate {
    std::string name;
    std::vector<NodeDesc> nodes;
};
using NodeTemplatePtr = std::shared_ptr<const NodeTemplate>;

// False with a one-line message (naming the place in the document) on malformed input.
bool ParseNodeTemplate(std::string_view json, NodeTemplate& out, std::string& error);
bool LoadNodeTemplateFile(const std::string& path, NodeTemplate& out, std::string& error);
// What would not build: component types that are not registered components and properties the
// component has no field for, one line each naming the node ("Scene/Root/Child: ...").
std::vector<std::string> CheckNodeTemplate(const NodeTemplate& t);

// A property value of a template made into what a field of `type` takes, references resolved
// within the template whose top node is `root`. A reference that names nothing becomes null and
// is described in `errors`, as is a record field that does not exist.
base::Value ResolveTemplateValue(const base::Value& v, const base::TypeRef& type, Node& root,
                                 std::vector<std::string>& errors);

}  // namespace engine
