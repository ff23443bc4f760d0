// Reading the scene files: our own JSON reader (src/platform/scene/JsonFile.cpp, what the
// scene loader uses: comments skipped, a key given twice refused, line and column in every
// error, nlohmann's tree out) against Debian's simdjson, on the largest level file and on the
// largest prefab a level instantiates (the base). simdjson reads neither comments nor
// duplicates, so its cases blank the comments first (keeping every byte's place) and, to be a
// reader the loader could use, build the same nlohmann tree refusing a key given twice.
//   BM_ReadOurs/FILE            our reader, text to tree
//   BM_ReadSimdjsonDom/FILE     simdjson's own DOM only (comments blanked): its best case,
//                               which the loader could not use as it is
//   BM_ReadSimdjsonTree/FILE    simdjson, then its DOM turned into the loader's tree
//   BM_ReadNlohmann/FILE        nlohmann's parser (comments skipped), for scale
// Counters: bytes_per_second (of text), kb (the file's size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/JsonFile.h"

#if MF_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

double MinOf(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

struct Input {
    const char* name;
    const char* path;  // below the assets folder
};
constexpr Input INPUTS[] = {{"Level30", "scenes/Level30.json"}, {"Base", "prefabs/Base.json"}};

std::string ReadText(const Input& in) {
    std::ifstream f(std::string(MF_ASSETS_DIR) + "/" + in.path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "error: cannot read %s\n", in.path);
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Rates(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["kb"] = double(text.size()) / 1024.0;
}

void BM_ReadOurs(benchmark::State& state, const Input& in) {
    const std::string text = ReadText(in);
    for (auto _ : state) {
        nlohmann::json doc;
        std::vector<mf::SceneProblem> problems;
        if (!mf::ParseJsonText(text, in.path, doc, problems)) {
            state.SkipWithError("our reader refused the file");
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
    Rates(state, text);
}

void BM_ReadNlohmann(benchmark::State& state, const Input& in) {
    const std::string text = ReadText(in);
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
        if (doc.is_discarded()) {
            state.SkipWithError("nlohmann refused the file");
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
    Rates(state, text);
}

#if MF_HAVE_SIMDJSON
// The text with its // and /* */ comments turned into spaces (newlines kept), outside strings.
void BlankComments(std::string& s) {
    bool inString = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            for (; i < s.size() && s[i] != '\n'; ++i) s[i] = ' ';
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? s.size() : end + 2;
            for (; i < stop; ++i)
                if (s[i] != '\n') s[i] = ' ';
            --i;
        }
    }
}

// simdjson's element as the loader's tree; false on a key given twice.
bool ToTree(simdjson::dom::element e, nlohmann::json& out) {
    switch (e.type()) {
        case simdjson::dom::element_type::OBJECT: {
            out = nlohmann::json::object();
            auto& object = out.get_ref<nlohmann::json::object_t&>();
            for (auto field : simdjson::dom::object(e)) {
                auto [it, added] = object.emplace(std::string(field.key), nlohmann::json());
                if (!added || !ToTree(field.value, it->second)) return false;
            }
            return true;
        }
        case simdjson::dom::element_type::ARRAY: {
            out = nlohmann::json::array();
            auto& array = out.get_ref<nlohmann::json::array_t&>();
            for (auto item : simdjson::dom::array(e))
                if (!ToTree(item, array.emplace_back())) return false;
            return true;
        }
        case simdjson::dom::element_type::STRING:
            out = std::string(std::string_view(e));
            return true;
        case simdjson::dom::element_type::INT64:
            out = std::int64_t(e);
            return true;
        case simdjson::dom::element_type::UINT64:
            out = std::uint64_t(e);
            return true;
        case simdjson::dom::element_type::DOUBLE:
            out = double(e);
            return true;
        case simdjson::dom::element_type::BOOL:
            out = bool(e);
            return true;
        case simdjson::dom::element_type::NULL_VALUE:
            out = nullptr;
            return true;
    }
    return false;
}

void BM_ReadSimdjson(benchmark::State& state, const Input& in, bool tree) {
    const std::string text = ReadText(in);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        std::string blanked = text;
        BlankComments(blanked);
        simdjson::dom::element root;
        if (parser.parse(blanked).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the file");
            return;
        }
        if (tree) {
            nlohmann::json doc;
            if (!ToTree(root, doc)) {
                state.SkipWithError("a key given twice");
                return;
            }
            benchmark::DoNotOptimize(doc);
        }
        benchmark::DoNotOptimize(root);
    }
    Rates(state, text);
}
#endif

// The trees agree: simdjson's turned into nlohmann's equals our reader's.
bool SameTrees() {
#if MF_HAVE_SIMDJSON
    for (const Input& in : INPUTS) {
        std::string text = ReadText(in);
        nlohmann::json ours;
        std::vector<mf::SceneProblem> problems;
        if (!mf::ParseJsonText(text, in.path, ours, problems)) return false;
        BlankComments(text);
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        nlohmann::json theirs;
        if (parser.parse(text).get(root) != simdjson::SUCCESS || !ToTree(root, theirs))
            return false;
        if (ours != theirs) {
            std::fprintf(stderr, "error: the readers' trees of %s differ\n", in.path);
            return false;
        }
    }
#endif
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameTrees()) return 1;
    for (const Input& in : INPUTS) {
        const Input* input = &in;
        auto add = [&](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark((name + "/" + in.name).c_str(), fn)
                ->Repetitions(5)
                ->ComputeStatistics("min", MinOf)
                ->Unit(benchmark::kMicrosecond);
        };
        add("BM_ReadOurs", [input](benchmark::State& s) { BM_ReadOurs(s, *input); });
#if MF_HAVE_SIMDJSON
        add("BM_ReadSimdjsonDom",
            [input](benchmark::State& s) { BM_ReadSimdjson(s, *input, false); });
        add("BM_ReadSimdjsonTree",
            [input](benchmark::State& s) { BM_ReadSimdjson(s, *input, true); });
#endif
        add("BM_ReadNlohmann", [input](benchmark::State& s) { BM_ReadNlohmann(s, *input); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ran == 0 ? 1 : 0;
}
