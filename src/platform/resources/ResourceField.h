#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/FieldList.h"
#include "platform/resources/Resources.h"

namespace mf {

// How scene data sets a resource field: null (none), a path (loaded and shared through
// Resources), or an inline description made by `makeInline(json, error)`.
template <class T, class Load, class MakeInline>
bool ReadResourceField(const nlohmann::json& j, std::shared_ptr<T>& out, FieldReader& r,
                       ResourceKind kind, Load load, MakeInline makeInline) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        // A path that fails refuses the scene, whose error names the file: no warning too.
        std::shared_ptr<T> loaded;
        {
            const Resources::QuietScope quiet;
            loaded = load(path);
        }
        if (!loaded) {
            r.Fail(Resources::WhyMissing(kind, path));
            return false;
        }
        out = std::move(loaded);
        return true;
    }
    std::string error;
    std::shared_ptr<T> made = makeInline(j, error);
    if (!made) {
        r.Fail(error);
        return false;
    }
    out = std::move(made);
    return true;
}

}  // namespace mf
