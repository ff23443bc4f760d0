#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldList.h"
#include "platform/scene/SceneProblem.h"

namespace mf {

class Component;
class ComponentType;
class Prefabs;
class SceneNode;

// Builds detached node trees from scene and prefab files (the format is in
// docs/scene-format.md). Nothing built here is live: no lifecycle call happens, so a refused
// file can be thrown away whole. References are collected while fields are read and resolved
// once every node exists. Every problem found is kept, not just the first.
class SceneBuilder final : public FieldReader {
public:
    explicit SceneBuilder(Prefabs& prefabs);
    ~SceneBuilder() override;

    // Builds the "nodes" of a parsed scene file as roots and resolves the references.
    void BuildScene(const nlohmann::json& doc, const std::string& file);
    // Builds a parsed prefab file as one root (a template) and resolves the references.
    void BuildPrefab(const nlohmann::json& doc, const std::string& file, const std::string& name);

    bool Ok() const { return problems_.empty(); }
    const std::vector<SceneProblem>& Problems() const { return problems_; }
    std::vector<SceneProblem> TakeProblems() { return std::move(problems_); }
    std::vector<std::unique_ptr<SceneNode>> TakeRoots() { return std::move(roots_); }

    // FieldReader: the loader reads fields through the component's FieldList.
    void Fail(const std::string& reason) override;
    void ResolveNode(const std::string& path,
                     std::function<std::string(SceneNode*)> assign) override;

    // Nodes nest at most this deep (prefab contents included), so that a hostile file
    // cannot exhaust the stack.
    static constexpr int MAX_DEPTH = 200;

private:
    // One file being read: the scene, or one prefab instance.
    struct FileContext {
        std::string file;
        bool prefab = false;
        SceneNode* root = nullptr;  // the instance root, for "./" paths and messages
        std::string rootName;       // the prefab root's name as its file has it
        std::string instanceName;   // the name the instance gives its root, if any
        const FileContext* outer = nullptr;
    };
    // The spot messages name: file, node, component, field.
    struct Where {
        const FileContext* ctx = nullptr;
        SceneNode* node = nullptr;  // null: `label` names the node instead
        std::string label;
        std::string component;
        std::string field;
    };
    struct Override {
        const nlohmann::json* entry = nullptr;
        const FileContext* ctx = nullptr;  // the file it is written in
        std::string path;  // below the instance root; "" is the root
        std::string prefab;
        std::string component;
        int index = 0;
        std::string field;
        bool pose = false;               // the instance node's own pose and flags
        SceneNode* instance = nullptr;   // the built instance, for messages
        SceneNode* target = nullptr;     // the node the path named
        bool componentFound = false;
    };
    // An override as seen from a nested prefab: `rest` is its path below that prefab's root.
    struct OverrideRef {
        Override* o;
        std::string_view rest;
    };
    using Overrides = std::vector<OverrideRef>;
    struct Pending {
        const FileContext* ctx;
        std::string path;
        std::function<std::string(SceneNode*)> assign;
        Where where;
    };

    SceneNode* BuildNode(const nlohmann::json& j, FileContext* ctx, SceneNode* parent,
                         const std::string& parentRel, bool ctxRoot, const Overrides& overrides,
                         int depth, std::size_t index);
    SceneNode* BuildInstance(const nlohmann::json& j, FileContext* ctx, SceneNode* parent,
                             const std::string& parentRel, bool ctxRoot,
                             const Overrides& overrides, int depth, std::size_t index);
    void BuildChildren(const nlohmann::json& j, FileContext* ctx, SceneNode* node,
                       const std::string& rel, const Overrides& overrides, int depth);
    void ReadNodeProps(SceneNode& node, const nlohmann::json& j, const FileContext* ctx);
    void ReadComponents(SceneNode& node, const nlohmann::json& list, const FileContext* ctx,
                        const std::string& rel, const Overrides& overrides);
    void ReadOverrides(const nlohmann::json& j, const FileContext* ctx, const std::string& label,
                       const std::string& prefab, Overrides& out);
    void ApplyNodeOverrides(SceneNode& node, const std::string& rel, const Overrides& overrides);
    void ReportUnusedOverrides();
    void ResolveAll();
    SceneNode* Resolve(const FileContext* ctx, const std::string& path, std::string& why) const;
    SceneNode* AddNode(std::unique_ptr<SceneNode> node, SceneNode* parent);
    bool CheckKeys(const nlohmann::json& j, std::span<const std::string_view> allowed,
                   const Where& where);
    void Problem(const Where& where, const std::string& message);
    std::string NodeLabelIn(const FileContext* ctx, const SceneNode* node) const;

    Prefabs& prefabs_;
    std::vector<std::unique_ptr<SceneNode>> roots_;
    std::vector<SceneProblem> problems_;
    std::deque<FileContext> contexts_;
    std::deque<Override> overrides_;
    std::vector<Pending> pending_;
    std::vector<std::string> prefabStack_;  // prefabs being expanded, for cycles
    Where where_;                           // the field being read now
};

}  // namespace mf
