/*
 * Builds node trees from parsed scene or prefab JSON and collects problems instead of stopping at
 * the first. BuildNode recurses through children and hands an object with a "prefab" key to
 * BuildInstance, which calls BuildNode again on the prefab's file with a new FileContext and the
 * overrides that reach into it. Node references are queued in pending_ and resolved once the tree
 * is finished. The entry points therefore end with ReportUnusedOverrides and then ResolveAll,
 * which also removes repeated problems. where_ is shared state: it names the place that Fail
 * reports and must be set before a value is read.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneNode.h"
#include "platform/scene/Prefabs.h"

namespace mf {
namespace {

using Json = nlohmann::json;

// The keys each kind of object may hold; anything else is a typo worth refusing.
constexpr std::string_view SCENE_KEYS[] = {"format", "nodes"};
constexpr std::string_view NODE_KEYS[] = {
    "name", "active", "layer", "position", "rotation", "scale", "components", "children"};
constexpr std::string_view INSTANCE_KEYS[] = {
    "prefab", "name",  "active",    "layer",     "position",
    "rotation", "scale", "overrides", "components", "children"};
constexpr std::string_view OVERRIDE_KEYS[] = {
    "path",  "active",    "layer", "position", "rotation", "scale",
    "component", "index", "enabled", "field",    "value"};
// Read by ReadNodeProps in this order and used to recognise a node override. Each of these also
// has to be in the node, instance and override lists above, or using it is reported as an unknown
// key.
constexpr std::string_view NODE_PROPS[] = {"active", "layer", "position", "rotation", "scale"};

constexpr int MAX_LAYER = 31;

std::string KeyList(std::span<const std::string_view> keys) {
    std::string out;
    for (std::string_view k : keys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

std::string EntryText(std::size_t index) { return "entry " + std::to_string(index) + ": "; }

// "./Model/Arm", "Model/Arm" and "Model/Arm/" name the same node below a prefab root; "" and
// "." the root itself.
std::string NormalisePrefabPath(std::string path) {
    if (path == ".") return "";
    if (path.rfind("./", 0) == 0) path.erase(0, 2);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

bool ValidNodeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos;
}

}  // namespace

SceneBuilder::SceneBuilder(Prefabs& prefabs) : prefabs_(prefabs) {}
SceneBuilder::~SceneBuilder() = default;

// --- entry points ---------------------------------------------------------------------------

void SceneBuilder::BuildScene(const Json& doc, const std::string& file) {
    // Pointers to the contexts are kept in overrides_, pending_ and nested contexts while more are
    // appended, so this relies on a container that does not move its elements.
    FileContext& ctx = contexts_.emplace_back();
    ctx.file = file;
    const Where top{&ctx, nullptr, "", "", ""};
    if (!doc.is_object()) {
        Problem(top, "expected an object with a \"nodes\" list, found " + detail::JsonKind(doc));
        return;
    }
    CheckKeys(doc, SCENE_KEYS, top);
    // A missing format is accepted. An unknown one is reported and the nodes are still built, so
    // that their problems show up in the same run.
    if (auto f = doc.find("format"); f != doc.end() && *f != 1)
        Problem({&ctx, nullptr, "", "", "format"}, "only format 1 is known");
    auto nodes = doc.find("nodes");
    if (nodes == doc.end() || !nodes->is_array()) {
        Problem({&ctx, nullptr, "", "", "nodes"}, "expected a list of nodes");
        return;
    }
    roots_.reserve(nodes->size());
    for (std::size_t i = 0; i < nodes->size(); ++i)
        BuildNode((*nodes)[i], &ctx, nullptr, "", false, {}, 0, i);
    ReportUnusedOverrides();
    ResolveAll();
}

void SceneBuilder::BuildPrefab(const Json& doc, const std::string& file, const std::string& name) {
    FileContext& ctx = contexts_.emplace_back();
    ctx.file = file;
    ctx.prefab = true;
    if (!doc.is_object()) {
        Problem({&ctx, nullptr, "", "", ""},
                "expected one root node (an object), found " + detail::JsonKind(doc));
        return;
    }
    auto rootName = doc.find("name");
    // Messages label nodes in this file starting from this name, with the prefab's own name when
    // the root has no usable one.
    ctx.rootName = rootName != doc.end() && rootName->is_string() ? rootName->get<std::string>() : name;
    // Being on the stack while its contents are built is what lets BuildInstance notice a prefab
    // that contains itself, directly or through others.
    prefabStack_.push_back(name);
    BuildNode(doc, &ctx, nullptr, "", true, {}, 0, 0);
    prefabStack_.pop_back();
    ReportUnusedOverrides();
    ResolveAll();
}

// --- nodes ----------------------------------------------------------------------------------

SceneNode* SceneBuilder::AddNode(std::unique_ptr<SceneNode> node, SceneNode* parent) {
    if (parent) return parent->AddChild(std::move(node));
    roots_.push_back(std::move(node));
    return roots_.back().get();
}

// Builds one node and everything below it, or returns null when nothing could be built.
// `parentRel` is the parent's path below the root of the prefab instance being filled, which
// overrides are matched against; `ctxRoot` marks the root of the file in `ctx`. The order inside
// matters: overrides mark their target node before ReadComponents looks for it, and a node exists
// before its children are built.
SceneNode* SceneBuilder::BuildNode(const Json& j, FileContext* ctx, SceneNode* parent,
                                   const std::string& parentRel, bool ctxRoot,
                                   const Overrides& overrides, int depth, std::size_t index) {
    const char* listKey = parent ? "children" : (ctx->prefab ? "" : "nodes");
    if (depth > MAX_DEPTH) {
        Problem({ctx, parent, "", "", listKey},
                "nodes nest deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return nullptr;
    }
    if (!j.is_object()) {
        Problem({ctx, parent, "", "", listKey},
                EntryText(index) + "expected a node (an object), found " + detail::JsonKind(j));
        return nullptr;
    }
    if (j.contains("prefab"))
        return BuildInstance(j, ctx, parent, parentRel, ctxRoot, overrides, depth, index);

    // Stands in for a bad name. The problem is recorded and the node is still built, so that
    // problems below it are reported too.
    std::string name = "?";
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || !ValidNodeName(nameIt->get_ref<const std::string&>()))
        Problem({ctx, parent, "", "", listKey},
                (ctxRoot ? std::string() : EntryText(index)) +
                    "a node needs a \"name\": a text without \"/\"");
    else
        name = nameIt->get<std::string>();
    // An instance names its root from the start, so that messages already use that name.
    if (ctxRoot && !ctx->instanceName.empty()) name = ctx->instanceName;

    SceneNode* node = AddNode(std::make_unique<SceneNode>(name), parent);
    // Set before any property is read, because NodeLabelIn and Problem need ctx->root to name
    // places inside the prefab.
    if (ctxRoot) ctx->root = node;
    std::string rel;
    // rel matters only for matching overrides, so it is not built without them. A prefab root
    // keeps the empty path, and its child Model with a child Arm gives "Model" and "Model/Arm".
    if (!overrides.empty() && !ctxRoot) rel = parentRel.empty() ? name : parentRel + "/" + name;

    CheckKeys(j, NODE_KEYS, {ctx, node, "", "", ""});
    ReadNodeProps(*node, j, ctx);
    if (!overrides.empty()) ApplyNodeOverrides(*node, rel, overrides);
    if (auto c = j.find("components"); c != j.end()) ReadComponents(*node, *c, ctx, rel, overrides);
    BuildChildren(j, ctx, node, rel, overrides, depth);
    return node;
}

void SceneBuilder::BuildChildren(const Json& j, FileContext* ctx, SceneNode* node,
                                 const std::string& rel, const Overrides& overrides, int depth) {
    auto children = j.find("children");
    if (children == j.end()) return;
    if (!children->is_array()) {
        Problem({ctx, node, "", "", "children"},
                "expected a list of nodes, found " + detail::JsonKind(*children));
        return;
    }
    for (std::size_t i = 0; i < children->size(); ++i)
        BuildNode((*children)[i], ctx, node, rel, false, overrides, depth + 1, i);
}

// Builds a prefab's tree under `parent`, then adds the components and children written on the
// instance itself. Those extras belong to the outer file: they are read with `ctx`, so their
// references follow that file's rules.
SceneNode* SceneBuilder::BuildInstance(const Json& j, FileContext* ctx, SceneNode* parent,
                                       const std::string& parentRel, bool ctxRoot,
                                       const Overrides& overrides, int depth, std::size_t index) {
    const char* listKey = parent ? "children" : (ctx->prefab ? "" : "nodes");
    auto prefabIt = j.find("prefab");
    auto nameIt = j.find("name");
    const bool named = nameIt != j.end();
    if (named && (!nameIt->is_string() || !ValidNodeName(nameIt->get_ref<const std::string&>()))) {
        Problem({ctx, parent, "", "", listKey},
                EntryText(index) + "a node's \"name\" is a text without \"/\"");
        return nullptr;
    }
    if (!prefabIt->is_string() || !IsValidAssetName(prefabIt->get_ref<const std::string&>())) {
        Problem({ctx, parent, "", "", listKey},
                EntryText(index) + "\"prefab\" needs a prefab name such as \"Racer\"");
        return nullptr;
    }
    const std::string prefabName = prefabIt->get<std::string>();
    // Until the instance exists, messages name it by where it would stand.
    const std::string shownName = named ? nameIt->get<std::string>() : prefabName;
    const std::string parentLabel = parent ? NodeLabelIn(ctx, parent) : "";
    const std::string label = parentLabel.empty() ? shownName : parentLabel + "/" + shownName;
    const Where at{ctx, nullptr, label, "", "prefab"};

    // prefabStack_ holds the prefabs now being built, outermost first. If A holds B and B holds A,
    // the second A is caught here as "A -> B -> A"; without this the recursion would run on until
    // the depth limit.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefabName) != prefabStack_.end()) {
        std::string chain;
        for (const std::string& p : prefabStack_) chain += p + " -> ";
        Problem(at, "prefab cycle: " + chain + prefabName);
        return nullptr;
    }
    std::vector<SceneProblem> readProblems;
    const Prefabs::File* file = prefabs_.Read(prefabName, readProblems);
    if (!file) {
        for (SceneProblem& p : readProblems) {
            // Matches the text written by ReadJsonFile. A missing file is reported at the instance
            // that asked for it, while other problems keep their position inside the prefab file
            // and get the instance as context.
            if (p.message == "no such file") {
                Problem(at, "no prefab \"" + prefabName + "\" (" + p.file + " does not exist)");
            } else {
                p.context = "prefab of \"" + label + "\" in " + ctx->file;
                problems_.push_back(std::move(p));
            }
        }
        return nullptr;
    }
    if (!file->doc.is_object()) {
        problems_.push_back({file->display, "", "", "",
                             "expected one root node (an object), found " +
                                 detail::JsonKind(file->doc),
                             "prefab of \"" + label + "\" in " + ctx->file});
        return nullptr;
    }
    CheckKeys(j, INSTANCE_KEYS, {ctx, nullptr, label, "", ""});

    auto rootNameIt = file->doc.find("name");
    FileContext& inner = contexts_.emplace_back();
    inner.file = file->display;
    inner.prefab = true;
    inner.rootName = rootNameIt != file->doc.end() && rootNameIt->is_string()
                         ? rootNameIt->get<std::string>()
                         : prefabName;
    inner.outer = ctx;
    if (named) inner.instanceName = shownName;
    std::string rel;
    if (!ctxRoot) rel = parentRel.empty() ? shownName : parentRel + "/" + shownName;

    // Overrides in rising priority: the instance's own pose and flags, its "overrides", then
    // those of the files around it that reach into it.
    Overrides innerOverrides;
    // The instance object doubles as an override entry: ReadNodeProps picks out the node
    // properties and ignores the rest. The pose flag keeps it away from components and from the
    // check for unused overrides.
    Override& pose = overrides_.emplace_back();
    pose.entry = &j;
    pose.ctx = ctx;
    pose.pose = true;
    pose.prefab = prefabName;
    innerOverrides.push_back({&pose, pose.path});
    const std::size_t firstOwn = overrides_.size();
    ReadOverrides(j, ctx, label, prefabName, innerOverrides);
    // Passes on the outer overrides that aim at this instance or below it, with the path cut to
    // what remains. With rel "Model/Arm", "Model/Arm" becomes the root's empty path and
    // "Model/Arm/Hand" becomes "Hand"; the '/' test keeps "Model/Armour" out. When the instance is
    // the root of its own file both share one root node, so paths pass unchanged.
    for (const OverrideRef& ref : overrides) {
        if (ctxRoot)
            innerOverrides.push_back(ref);
        else if (ref.rest == rel)
            innerOverrides.push_back({ref.o, std::string_view()});
        else if (ref.rest.size() > rel.size() && ref.rest.substr(0, rel.size()) == rel &&
                 ref.rest[rel.size()] == '/')
            innerOverrides.push_back({ref.o, ref.rest.substr(rel.size() + 1)});
    }

    prefabStack_.push_back(prefabName);
    // The new root goes straight under the outer parent, with depth carried on so that nesting
    // through prefabs counts towards the same limit.
    SceneNode* root = BuildNode(file->doc, &inner, parent, "", true, innerOverrides, depth + 1, 0);
    prefabStack_.pop_back();
    if (!root) return nullptr;
    if (ctxRoot) ctx->root = root;
    // Needed when the prefab's root is itself a named instance: that inner call has just given the
    // node its own name, and the outermost name has to win.
    if (named) root->SetName(shownName);
    for (std::size_t i = firstOwn; i < overrides_.size(); ++i) overrides_[i].instance = root;

    // The overrides are offered here too, so they can reach a component that the instance adds to
    // the prefab's root. Component indexes go on counting from those the prefab already has.
    if (auto c = j.find("components"); c != j.end())
        ReadComponents(*root, *c, ctx, "", innerOverrides);
    BuildChildren(j, ctx, root, rel, overrides, depth);
    return root;
}

// Sets the properties present in `j` and leaves the others alone, which is why it serves both a
// node's own object and an override entry laid over it. `ctx` is the file that `j` comes from, so
// messages name that file even when the node belongs to another.
void SceneBuilder::ReadNodeProps(SceneNode& node, const Json& j, const FileContext* ctx) {
    where_ = {ctx, &node, "", "", ""};
    for (std::string_view key : NODE_PROPS) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        where_.field = key;
        const Json& v = *it;
        if (key == "active") {
            bool active = true;
            if (FieldTraits<bool>::Read(v, active, *this)) node.SetActive(active);
        } else if (key == "layer") {
            if (v.is_string()) {
                const int layer = Layers::FromName(v.get_ref<const std::string&>());
                if (layer < 0)
                    Fail("no layer named \"" + v.get<std::string>() +
                         "\" (known: Default, TransparentFX, Ignore Raycast, Water, UI)");
                else
                    node.SetLayer(layer);
            } else if (v.is_number_integer() && v.get<long long>() >= 0 &&
                       v.get<long long>() <= MAX_LAYER) {
                node.SetLayer(v.get<int>());
            } else {
                Fail("expected a layer name or a number from 0 to " + std::to_string(MAX_LAYER));
            }
        } else {
            glm::vec3 value(0.0f);
            if (!FieldTraits<glm::vec3>::Read(v, value, *this)) continue;
            if (key == "position")
                node.SetLocalPosition(value);
            else if (key == "rotation")
                node.SetLocalEulerAngles(value);
            else
                node.SetLocalScale(value);
        }
    }
}

// --- components -----------------------------------------------------------------------------

void SceneBuilder::ReadComponents(SceneNode& node, const Json& list, const FileContext* ctx,
                                  const std::string& rel, const Overrides& overrides) {
    if (!list.is_array()) {
        Problem({ctx, &node, "", "", "components"},
                "expected a list of components, found " + detail::JsonKind(list));
        return;
    }
    ComponentRegistry& registry = ComponentRegistry::Get();
    // For each entry: create and attach the component, find the overrides aimed at it, read its
    // own fields, then read the overrides. A bad entry is reported and skipped, and the rest go
    // on.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        auto typeIt = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || typeIt == cj.end() || !typeIt->is_string()) {
            Problem({ctx, &node, "", "", "components"},
                    EntryText(i) + "expected an object with a \"type\"");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentType* type = registry.Find(typeName);
        if (!type || !type->create) {
            Problem({ctx, &node, "", typeName, ""},
                    type ? "this component type cannot be created from a scene"
                         : "no such component type");
            continue;
        }
        // Counted before the new one is attached, so the first of its type is number 0. Override
        // indexes use the same count.
        int index = 0;
        for (const auto& existing : node.Components())
            if (existing->Type() == type) ++index;
        Component* c = node.AddComponent(type->create(), type);

        // Overrides aimed at this component, lowest priority first.
        std::vector<Override*> mine;
        // ApplyNodeOverrides has already set the target. Comparing it, and not just the path,
        // keeps the override from a later sibling of the same name.
        for (const OverrideRef& ref : overrides) {
            Override* o = ref.o;
            if (o->pose || o->target != &node || ref.rest != rel || o->component != typeName ||
                o->index != index)
                continue;
            o->componentFound = true;
            mine.push_back(o);
        }
        auto overridden = [&](const std::string& field) {
            for (Override* o : mine)
                if (o->field == field) return true;
            return false;
        };

        where_ = {ctx, &node, "", typeName, ""};
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            where_.field = key;
            if (key == "enabled") {
                bool enabled = true;
                if (FieldTraits<bool>::Read(*it, enabled, *this)) c->SetEnabled(enabled);
                continue;
            }
            const FieldInfo* field = type->fields.FindField(key);
            if (!field) {
                std::string known;
                for (const FieldInfo& f : type->fields.Fields())
                    known += (known.empty() ? "" : ", ") + f.name;
                Fail(known.empty() ? "no such field (" + typeName + " has no fields)"
                                   : "no such field (" + typeName + " has: " + known + ")");
                continue;
            }
            // An overridden field is read once, from the override: reading it twice would
            // leave earlier reference fix-ups pointing into a list that was rebuilt.
            if (overridden(key)) continue;
            field->read(*it, *c, *this);
        }

        // Lowest priority first, so for "enabled" the last one wins. A field is read once, from
        // the last override that names it: with overrides for speed, mass, speed the first is
        // skipped and the other two are read.
        for (std::size_t k = 0; k < mine.size(); ++k) {
            Override* o = mine[k];
            const Json& e = *o->entry;
            // The override's own file, and not the node's, becomes the context. A reference in its
            // value is then resolved by the rules and root of the file that wrote it.
            where_ = {o->ctx, &node, "", typeName, ""};
            if (auto en = e.find("enabled"); en != e.end()) {
                where_.field = "enabled";
                bool enabled = true;
                if (FieldTraits<bool>::Read(*en, enabled, *this)) c->SetEnabled(enabled);
            }
            if (o->field.empty()) continue;
            bool later = false;
            for (std::size_t m = k + 1; m < mine.size(); ++m) later = later || mine[m]->field == o->field;
            if (later) continue;
            where_.field = o->field;
            // An unknown name is found out only here, as ReadOverrides checks no field names
            // against the type. It does make sure that a named field comes with a "value", so the
            // find below cannot miss.
            const FieldInfo* field = type->fields.FindField(o->field);
            if (!field)
                Fail("no such field");
            else
                field->read(*e.find("value"), *c, *this);
        }
    }
}

// --- overrides ------------------------------------------------------------------------------

void SceneBuilder::ReadOverrides(const Json& j, const FileContext* ctx, const std::string& label,
                                 const std::string& prefab, Overrides& out) {
    auto list = j.find("overrides");
    if (list == j.end()) return;
    const Where at{ctx, nullptr, label, "", "overrides"};
    if (!list->is_array()) {
        Problem(at, "expected a list of overrides, found " + detail::JsonKind(*list));
        return;
    }
    // Each entry is checked while still in the local `o`, so a refused one leaves nothing in
    // overrides_. An unknown key is reported too, but does not by itself drop the entry.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string entry = EntryText(i);
        if (!e.is_object()) {
            Problem(at, entry + "expected an object with a \"path\"");
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (std::find(std::begin(OVERRIDE_KEYS), std::end(OVERRIDE_KEYS), it.key()) ==
                std::end(OVERRIDE_KEYS))
                Problem(at, entry + "unknown key \"" + it.key() + "\" (expected one of: " +
                                KeyList(OVERRIDE_KEYS) + ")");
        auto path = e.find("path");
        if (path == e.end() || !path->is_string()) {
            Problem(at, entry + "expected a \"path\" below the prefab root (\".\" is the root)");
            continue;
        }
        Override o;
        // Points into the parsed document, which therefore has to stay alive until the build is
        // over.
        o.entry = &e;
        o.ctx = ctx;
        o.prefab = prefab;
        o.path = NormalisePrefabPath(path->get<std::string>());
        const bool hasNodeProp = std::any_of(std::begin(NODE_PROPS), std::end(NODE_PROPS),
                                             [&](std::string_view k) { return e.contains(k); });
        auto component = e.find("component");
        auto field = e.find("field");
        // An entry is either a component override or a node override, never both. Component ones
        // need a field with a value, or "enabled"; node ones need at least one of NODE_PROPS.
        if (component != e.end()) {
            if (!component->is_string()) {
                Problem(at, entry + "\"component\" is a component type name");
                continue;
            }
            o.component = component->get<std::string>();
            if (auto idx = e.find("index"); idx != e.end()) {
                if (!idx->is_number_integer() || idx->get<long long>() < 0 ||
                    idx->get<long long>() > 1000) {
                    Problem(at, entry + "\"index\" counts components of that type from 0");
                    continue;
                }
                o.index = idx->get<int>();
            }
            if (field != e.end()) {
                if (!field->is_string() || !e.contains("value")) {
                    Problem(at, entry + "\"field\" names a field and goes with a \"value\"");
                    continue;
                }
                o.field = field->get<std::string>();
            } else if (!e.contains("enabled")) {
                Problem(at, entry + "a component override sets a \"field\" and \"value\", or \"enabled\"");
                continue;
            }
            if (hasNodeProp) {
                Problem(at, entry + "a component override cannot also set node properties");
                continue;
            }
        } else if (field != e.end() || e.contains("value") || e.contains("enabled") ||
                   e.contains("index")) {
            Problem(at, entry + "\"field\", \"value\", \"enabled\" and \"index\" need a \"component\"");
            continue;
        } else if (!hasNodeProp) {
            Problem(at, entry + "an override sets active, layer, position, rotation or scale, or a "
                                "component's field");
            continue;
        }
        // Stored before the reference is made: `rest` is a view of the stored path, and both the
        // view and the pointer depend on overrides_ not moving its elements as it grows.
        Override& stored = overrides_.emplace_back(std::move(o));
        out.push_back({&stored, stored.path});
    }
}

void SceneBuilder::ApplyNodeOverrides(SceneNode& node, const std::string& rel,
                                      const Overrides& overrides) {
    // Takes the overrides in rising priority, so a later one overwrites what an earlier one set.
    // Those for components are only marked with their target here, and ReadComponents applies
    // them.
    for (const OverrideRef& ref : overrides) {
        Override* o = ref.o;
        if (ref.rest != rel) continue;
        // Siblings may share a name; like a path, an override means the first of them.
        if (o->target && o->target != &node) continue;
        o->target = &node;
        if (o->component.empty()) ReadNodeProps(node, *o->entry, o->ctx);
    }
}

void SceneBuilder::ReportUnusedOverrides() {
    for (const Override& o : overrides_) {
        // A pose entry aims at the instance's own root and needs no check. One still without an
        // instance belongs to a build that failed and has already been reported.
        if (o.pose || !o.instance) continue;
        const Where at{o.ctx, o.instance, "", "", "overrides"};
        const std::string shown = o.path.empty() ? "." : o.path;
        if (!o.target)
            Problem(at, "path \"" + shown + "\" names no node of prefab " + o.prefab);
        else if (!o.component.empty() && !o.componentFound)
            Problem(at, "node \"" + shown + "\" of prefab " + o.prefab + " has no " + o.component +
                            (o.index ? " number " + std::to_string(o.index) : std::string()));
    }
}

// --- references -----------------------------------------------------------------------------

void SceneBuilder::Fail(const std::string& reason) { Problem(where_, reason); }

// Queues a reference, because its node may come later in the file. The current where_ is copied,
// as it will have moved on by the time the reference is resolved. `assign` receives the node and
// returns an error text, empty when it accepts it.
void SceneBuilder::ResolveNode(const std::string& path,
                               std::function<std::string(SceneNode*)> assign) {
    pending_.push_back({where_.ctx, path, std::move(assign), where_});
}

// The form of the path depends on the file that wrote it. In a prefab "./Model/Arm" is looked up
// below that instance's own root; in a scene "Car/Model" begins with a root node's name. `why` is
// filled only when the form itself is wrong.
SceneNode* SceneBuilder::Resolve(const FileContext* ctx, const std::string& path,
                                 std::string& why) const {
    if (path.empty()) return nullptr;
    const bool relative = path == "." || path.rfind("./", 0) == 0;
    if (ctx->prefab) {
        if (!relative) {
            why = " (inside a prefab a path starts with \"./\", the prefab root)";
            return nullptr;
        }
        if (!ctx->root) return nullptr;
        return path == "." ? ctx->root : ctx->root->Find(std::string_view(path).substr(2));
    }
    if (relative) {
        why = " (\"./\" paths are for prefabs; in a scene a path starts with a root node's name)";
        return nullptr;
    }
    const std::string_view view(path);
    const std::size_t slash = view.find('/');
    const std::string_view first = view.substr(0, slash);
    for (const auto& root : roots_) {
        // Root names may repeat: a root that lacks the rest of the path is passed over for the
        // next one of the same name.
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneNode* found = root->Find(view.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Must come last: it needs the finished tree, and its removal of repeats has to see the problems
// of the earlier steps.
void SceneBuilder::ResolveAll() {
    for (Pending& p : pending_) {
        std::string why;
        SceneNode* node = Resolve(p.ctx, p.path, why);
        if (!node) {
            Problem(p.where, "reference \"" + p.path + "\" names no node" + why);
            continue;
        }
        const std::string error = p.assign(node);
        if (!error.empty()) Problem(p.where, "reference \"" + p.path + "\": " + error);
    }
    pending_.clear();

    // A prefab used many times repeats its own problems; keep the first of each.
    std::unordered_set<std::string> seen;
    std::vector<SceneProblem> unique;
    for (SceneProblem& p : problems_) {
        // Compared without the context, which differs from one instance to the next, while the
        // kept problem still has its own. The order of the remaining problems does not change.
        SceneProblem bare = p;
        bare.context.clear();
        if (seen.insert(bare.Text()).second) unique.push_back(std::move(p));
    }
    problems_ = std::move(unique);
}

// --- messages -------------------------------------------------------------------------------

bool SceneBuilder::CheckKeys(const Json& j, std::span<const std::string_view> allowed,
                             const Where& where) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        Where at = where;
        at.field = it.key();
        Problem(at, "unknown key (expected one of: " + KeyList(allowed) + ")");
        ok = false;
    }
    return ok;
}

void SceneBuilder::Problem(const Where& where, const std::string& message) {
    SceneProblem p;
    p.file = where.ctx ? where.ctx->file : "";
    p.node = where.node ? NodeLabelIn(where.ctx, where.node) : where.label;
    p.component = where.component;
    p.field = where.field;
    p.message = message;
    // For a place inside a prefab file, adds which instance led there. The instance has no name to
    // show while the inner root has not been created.
    if (where.ctx && where.ctx->outer) {
        const FileContext* outer = where.ctx->outer;
        const std::string instance = where.ctx->root ? NodeLabelIn(outer, where.ctx->root) : "";
        p.context = instance.empty() ? "prefab instance in " + outer->file
                                     : "prefab instance \"" + instance + "\" in " + outer->file;
    }
    problems_.push_back(std::move(p));
}

std::string SceneBuilder::NodeLabelIn(const FileContext* ctx, const SceneNode* node) const {
    if (!node) return "";
    // Inside a prefab the label begins at rootName, so it matches the file even when the instance
    // was renamed. With rootName "Racer", Arm below Model gives "/Arm", then "/Model/Arm", then
    // "Racer/Model/Arm". The descendant test guarantees that the walk up meets ctx->root.
    if (ctx && ctx->prefab && ctx->root && (node == ctx->root || node->IsDescendantOf(ctx->root))) {
        std::string rel;
        for (const SceneNode* n = node; n != ctx->root; n = n->Parent()) rel = "/" + n->Name() + rel;
        return ctx->rootName + rel;
    }
    return node->Path();
}

}  // namespace mf
