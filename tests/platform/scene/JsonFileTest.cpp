/*
 * Tests the reader ParseJsonText and the writer SceneJsonText, with nlohmann::json as the
 * yardstick. The Parse helper runs the reader under the fixed name f.json and hands back the first
 * problem as text. Some tests compare trees with the library on chosen and on randomly damaged
 * input; others fix the wording and position of refusals and the nesting limit. The last one sends
 * a tree through the writer and back through the reader.
 */
#include "platform/scene/JsonFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/scene/SceneTestSupport.h"

namespace mf {
namespace {

using Json = nlohmann::json;

// The error text is emptied on success. On a refusal, at(0) throws if no problem was recorded, so
// a silent refusal cannot pass in a test that asks for the reason.
bool Parse(const std::string& text, Json& out, std::string* error = nullptr) {
    std::vector<SceneProblem> problems;
    const bool ok = ParseJsonText(text, "f.json", out, problems);
    if (error) *error = ok ? "" : problems.at(0).Text();
    return ok;
}

TEST(JsonFileTest, ReadsWhatTheLibraryReads) {
    // The long integers sit at the edges of 64 bits: 18446744073709551615 is the largest unsigned
    // value, while one more, or one below the smallest signed value, no longer fits and becomes a
    // floating-point number. 1e-400 underflows to zero and is accepted, unlike 1e400 in the
    // refusals.
    const char* texts[] = {
        "{}", "[]", "0", "-0", "12", "-12", "18446744073709551615", "18446744073709551616",
        "-9223372036854775809", "1.5", "-2.5e-3", "1E5", "1e-400", "true", "false", "null",
        R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e9\u70b9\ud83d\ude00")", "\"\xe7\x82\xb9\"",
        R"({"a": [1, {"b": null}], "c": "d"})", " \n\t[ 1 , 2 ]\r\n",
        "// a comment\n{\"a\": /* inside */ 1}\n// end",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Json ours;
        std::string error;
        ASSERT_TRUE(Parse(text, ours, &error)) << error;
        const Json theirs = Json::parse(text, nullptr, true, true);
        EXPECT_EQ(ours, theirs);
        // The library compares numbers by value across types, so 1 equals 1.0; only this check
        // catches an integer read as a float.
        EXPECT_EQ(ours.type(), theirs.type());
    }
}

// Each refusal points at the character at fault.
TEST(JsonFileTest, RefusalsNameLineAndColumn) {
    // Columns start at 1 and count characters, not bytes: where the three-byte key is given twice,
    // the second key's quote is column 10 although it is byte 12. Data that stops early is
    // reported one past its last character, so "[1, 2" gives column 6, but an unclosed text or
    // comment is reported where it opens.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"a\": 1,,}", "line 1, column 9: expected a key in double quotes, found ','"},
        {"{\n  \"a\": 1\n  \"b\": 2\n}", "line 3, column 3: expected ',' or '}', found '\"'"},
        {"[1, 2", "line 1, column 6: expected ',' or ']', found the end of the data"},
        {"", "line 1, column 1: expected a value, found the end of the data"},
        {"{\"a\": tru}", "line 1, column 7: expected a value, found 't'"},
        {"{\"a\": 01}", "line 1, column 7: a number cannot start with 0"},
        {"{\"a\": 1.}", "line 1, column 9: expected a digit after '.'"},
        {"{\"a\": 1e400}", "line 1, column 7: number out of range"},
        {"{\"a\": \"x\ny\"}", "line 1, column 9: a control character inside a text"},
        {"{\"a\": \"x", "line 1, column 7: a text that never ends"},
        {"{\"a\": \"\\q\"}", "line 1, column 8: an unknown escape"},
        {"{\"a\": \"\\ud83d\"}", "line 1, column 8: a high surrogate without its low half"},
        {"{\"a\": \"\\ude00\"}", "line 1, column 8: a lone low surrogate"},
        {"{\"a\": \"\xc3\x28\"}", "line 1, column 8: invalid UTF-8"},
        {"{\"a\": \"\xed\xa0\x80\"}", "line 1, column 8: invalid UTF-8"},
        {"{\"\xe7\x82\xb9\": 1, \"\xe7\x82\xb9\": 2}", "line 1, column 10: the key \"\xe7\x82\xb9\" is given twice"},
        {"{\"position\": [0, 0, 0], \"position\": [1, 1, 1]}", "column 25: the key \"position\" is given twice"},
        {"{} {}", "line 1, column 4: unexpected text after the end of the data"},
        {"{} /* open", "line 1, column 4: a comment that never ends"},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(text);
        Json out;
        std::string error;
        EXPECT_FALSE(Parse(text, out, &error));
        EXPECT_NE(error.find(std::string("f.json: ") + (says[0] == 'c' ? "line 1, " : "") + says), std::string::npos)
            << error;
    }
}

TEST(JsonFileTest, DeepNestingIsRefusedNotACrash) {
    Json out;
    std::string error;
    EXPECT_FALSE(Parse(std::string(100000, '['), out, &error));
    EXPECT_NE(error.find("nested deeper than 512 levels"), std::string::npos) << error;
    const std::string fine = std::string(500, '[') + std::string(500, ']');
    EXPECT_TRUE(Parse(fine, out));
}

// Random damage to real scene files: where the library accepts, we read the same tree;
// where we refuse, the library refuses too, or the text repeats a key.
TEST(JsonFileTest, AgreesWithTheLibraryOnDamagedFiles) {
    std::ifstream in(test::FixtureAssets() + "/scenes/WithPrefabs.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string good = ss.str();
    // The fixed seed makes each run try the same 3000 texts, so a failure can be repeated.
    std::mt19937 random(11);
    const std::string junk = "{}[]\",:0123456789-+.eE/*\\untf \n\x01\x7f\xc3\xa9\xff";
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        const int edits = 1 + int(random() % 3);
        for (int k = 0; k < edits; ++k) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = junk[random() % junk.size()]; break;
                case 1: text.erase(at, 1 + random() % 4); break;
                default: text.insert(at, 1, junk[random() % junk.size()]); break;
            }
            // The next edit takes a remainder by text.size(), which must not be zero.
            if (text.empty()) text = "x";
        }
        Json ours;
        std::string error;
        const bool ok = Parse(text, ours, &error);
        Json theirs;
        bool theirsOk = true;
        try {
            // The last argument makes the library skip comments, as our reader does; without it,
            // commented text would count as a disagreement.
            theirs = Json::parse(text, nullptr, true, true);
        } catch (const Json::exception&) {
            theirsOk = false;
        }
        if (ok) {
            ++accepted;
            ASSERT_TRUE(theirsOk) << text;
            ASSERT_EQ(ours, theirs) << text;
        } else if (theirsOk) {
            ASSERT_NE(error.find("is given twice"), std::string::npos) << error << "\n" << text;
        }
    }
    // Had the damage made nearly all texts unreadable, the tree comparison would hardly have run.
    EXPECT_GT(accepted, 100);
}

TEST(JsonFileTest, WrittenTextReadsBackAndKeepsKeyOrder) {
    const nlohmann::ordered_json scene = nlohmann::ordered_json::parse(
        R"({"nodes": [{"name": "A", "position": [1, 2.5, -3], "components": [{"type": "T", "tint": [1, 0, 0]}],
            "children": [{"name": "B \u70b9", "words": ["x", "y"]}, {"name": "C", "empty": [], "obj": {}}]}]})");
    const std::string text = SceneJsonText(scene);
    // Indentation is two spaces a level: the node's keys sit three levels down, hence six spaces,
    // and an array of plain numbers stays on one line.
    EXPECT_NE(text.find("      \"name\": \"A\",\n      \"position\": [1, 2.5, -3],\n"), std::string::npos) << text;
    EXPECT_LT(text.find("\"name\": \"A\""), text.find("\"children\"")) << "name first, as given";
    Json back;
    ASSERT_TRUE(Parse(text, back));
    EXPECT_EQ(back, Json::parse(scene.dump()));
}

}  // namespace
}  // namespace mf
