/*
 * Runs the content lookup against real temporary folders, covering the order of the roots, the
 * limits on the JSON text, the wording of errors and the typed field readers. Most tests write
 * files, build a Content from a list of roots and compare the parsed value, or the message errorOf
 * takes from the thrown ContentError. The last three tests concern how the built-in folder is
 * chosen. That choice depends on two process-wide environment variables, so those tests clear them
 * first and must leave them as they found them.
 */
#include "platform/content/Content.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Temp_Content.h"

using pf::Content;
using pf::ContentError;
using testing_support::Temp_Content;

namespace {

// Catches ContentError alone, so any other exception type escapes to the test and fails it. A read
// that throws nothing falls through to the last return, which the checks at the limits take as
// success.
std::string errorOf(const Content& c, const std::string& rel) {
    try {
        c.readJson(rel);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(Content, OverrideFolderWinsFileByFile) {
    Temp_Content base, mods;
    base.write("tuning/a.json", R"({"from": "base"})");
    base.write("tuning/b.json", R"({"from": "base"})");
    mods.write("tuning/a.json", R"({"from": "mods"})");
    // Roots are searched front to back, so mods must come first. Only a.json exists in both
    // folders; b.json must still come from base, which shows that an override folder does not hide
    // the rest of the base.
    const Content c({mods.root, base.root});
    EXPECT_EQ(c.readJson("tuning/a.json").json["from"], "mods");
    EXPECT_EQ(c.readJson("tuning/b.json").json["from"], "base");
    // The name is the full path of the copy that won, not the relative path asked for.
    EXPECT_EQ(c.readJson("tuning/a.json").name, (mods.root / "tuning/a.json").string());
}

TEST(Content, ErrorsNameTheFile) {
    Temp_Content dir;
    const std::string bad = dir.write("levels/bad.json", "[1, 2,");
    const Content c({dir.root});
    // rfind with position 0 can match only at the very start, so this is a prefix test. The
    // parser's own detail after the prefix is left free.
    EXPECT_EQ(errorOf(c, "levels/bad.json").rfind(bad + ": malformed JSON", 0), 0u)
        << errorOf(c, "levels/bad.json");
    // A file found nowhere has no single full path, so this message starts with the relative name
    // and goes on to the folders searched.
    EXPECT_EQ(errorOf(c, "levels/none.json").rfind("levels/none.json: not found in content folders (", 0),
              0u);
}

TEST(Content, HostileFilesAreNamedErrorsWithShortMessages) {
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    // The overflowing number is itself half a million characters long, so a message that quoted it
    // would break the 400 character bound below.
    const std::string digits(500'000, '9');
    // Byte positions count from 1: the 65th bracket is the first past the limit of 64, and
    // {"Chips_Gap": 1} takes 16 bytes, which puts the NUL at 17. That row needs its explicit
    // length, since a string built from a bare literal would stop at the NUL and hold valid JSON.
    // The oversized row is 2,000,000 spaces plus two brackets.
    const Case cases[] = {
        {"number beyond a double", R"({"Chips_Gap": 1e999})", "malformed JSON: number overflow"},
        {"half a million digits", "[" + digits + "e999]", "malformed JSON: number overflow"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         "malformed JSON: nested deeper than 64 levels at byte 65"},
        {"too big", "[" + std::string(2'000'000, ' ') + "]", "is 2000002 bytes; at most 1048576 are read"},
        {"a key given twice",
         R"({"MinNumberOfChipStack_ForCompleteStack":3,"MinNumberOfChipStack_ForCompleteStack":999999})",
         "malformed JSON: the key \"MinNumberOfChipStack_ForCompleteStack\" is given twice in one object"},
        {"a key given twice deeper down", R"([{"a": 1}, {"a": {"b": 1, "c": 2, "b": 3}}])",
         "malformed JSON: the key \"b\" is given twice in one object"},
        {"bytes after a NUL", std::string("{\"Chips_Gap\": 1}\0{\"more\": 2}", 29),
         "malformed JSON: a NUL byte at byte 17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Content dir;
        const std::string path = dir.write("tuning/x.json", c.text);
        const std::string error = errorOf(Content({dir.root}), "tuning/x.json");
        // Only the start of the error is printed on failure, so that a message repeating the input
        // cannot flood the log.
        EXPECT_EQ(error.rfind(path + ": " + c.says, 0), 0u) << error.substr(0, 300);
        EXPECT_LT(error.size(), 400u) << "the message repeats the input";
    }
    // Right at the limit is fine, and brackets inside a text do not count.
    Temp_Content dir;
    // Depth 64 is accepted, while the table above shows 65 refused.
    dir.write("tuning/deep.json", std::string(64, '[') + std::string(64, ']'));
    // The text holds 1000 brackets, then an escaped quote and a brace. A depth count that ignored
    // quoting would pass 64 here, and one that took the escaped quote for the end of the text
    // would count the brace.
    dir.write("tuning/text.json", "[\"" + std::string(1000, '[') + "\\\"{\"]");
    EXPECT_EQ(errorOf(Content({dir.root}), "tuning/deep.json"), "");
    EXPECT_EQ(errorOf(Content({dir.root}), "tuning/text.json"), "");
}

// An override that is not a file is reported, not passed over for the built-in one.
TEST(Content, AnOverrideThatIsNoFileIsANamedError) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, which ASSERT_EQ requires, and a failed assertion leaves only the lambda.
        void (*make)(const std::filesystem::path& at);
        std::string says;
    };
    // The dangling link matters because a check that follows links reports it as absent, just like
    // a file that was never there.
    const Case cases[] = {
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is a device, not a file"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO, not a file"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
         "is a folder, not a file"},
        {"a dangling link", [](const std::filesystem::path& p) { std::filesystem::create_symlink("gone.json", p); },
         "is a dangling link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Content dir;
        // A readable copy waits in the second root, so falling back to it would show up as a read
        // without an error.
        dir.write("base/tuning/a.json", R"({"from": "base"})");
        std::filesystem::create_directories(dir.root / "mods/tuning");
        const auto at = dir.root / "mods/tuning/a.json";
        c.make(at);
        EXPECT_EQ(errorOf(Content({dir.root / "mods", dir.root / "base"}), "tuning/a.json"), at.string() + ": " + c.says);
    }
}

TEST(Content, PathsStayInsideTheContentFolders) {
    Temp_Content dir;
    dir.write("inside.json", "{}");
    // The root is a subfolder and the file lies one level above it, so both paths below name a
    // file that really exists.
    const Content c({dir.root / "sub"});
    // The folder must exist before the checks, or "../" could fail to resolve on disk and the
    // refusal would prove nothing.
    std::filesystem::create_directories(dir.root / "sub");
    EXPECT_FALSE(c.has("../inside.json"));
    // Joining an absolute path to a root with std::filesystem discards the root, so this form
    // needs its own check.
    EXPECT_FALSE(c.has((dir.root / "inside.json").string()));
}

TEST(Content, FieldReadersKeepDefaultsAndRejectWrongTypes) {
    const auto j = nlohmann::json::parse(R"({"n": 3, "f": 0.5, "b": true, "list": [1, 2], "big": 3000000000,
                                              "half": 2.5, "word": "x"})");
    // Starting at 9 tells a field left alone from one that was set: n becomes 3, missing stays 9.
    int n = 9, missing = 9;
    float f = 0;
    bool b = false;
    std::vector<int> list;
    pf::content::read(j, "n", n, "w");
    pf::content::read(j, "nothing", missing, "w");
    pf::content::read(j, "f", f, "w");
    pf::content::read(j, "b", b, "w");
    pf::content::read(j, "list", list, "w");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(missing, 9);
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    // 3000000000 is above the largest 32-bit int, 2147483647, and 2.5 must be refused rather than
    // cut to 2.
    const std::pair<const char*, const char*> bad[] = {
        {"big", "w: big is out of range: 3000000000"},
        {"half", "w: half must be a whole number: 2.5"},
        {"word", "w: word must be a whole number, not a text"},
    };
    for (auto [key, message] : bad) {
        int v = 0;
        try {
            pf::content::read(j, key, v, "w");
            // Reached only if the read did not throw.
            ADD_FAILURE() << key << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace

namespace {

// Clears the two content variables for one test and puts them back afterwards.
class Without_Content_Variables {
public:
    Without_Content_Variables() {
        for (auto& [name, value] : saved_) {
            // The value is copied into a string before unsetenv, which may invalidate the pointer
            // getenv returned.
            if (const char* v = std::getenv(name)) value = v;
            unsetenv(name);
        }
    }
    // A variable that was unset at the start is not touched here, so a test that sets one must
    // unset it again itself.
    ~Without_Content_Variables() {
        for (auto& [name, value] : saved_)
            if (value) setenv(name, value->c_str(), 1);
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"STACKISLES_CONTENT_DIR", {}},
                                                                    {"STACKISLES_SOURCE_DIR", {}}};
};

TEST(Content, BuiltInContentIsFoundFromAnyWorkingFolder) {
    Without_Content_Variables clear;
    Temp_Content elsewhere;
    const auto before = std::filesystem::current_path();
    // The working folder belongs to the whole process. The lookup has to happen while it points
    // elsewhere, and it is put back before any check and before the temporary folder goes away.
    std::filesystem::current_path(elsewhere.root);
    const Content c = Content::standard();
    const bool found = c.has("tuning/Chips_Data.json");
    std::filesystem::current_path(before);
    EXPECT_TRUE(found) << c.roots().front();

    // Beside the executable and its folder come before the source tree's folder.
    const auto candidates = Content::builtInCandidates();
    // On Linux this link leads to the running executable.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // Fatal on failure, because the next lines index into the list.
    ASSERT_GE(candidates.size(), 4u);
    EXPECT_EQ(candidates[1], exe / "content");
    EXPECT_EQ(candidates[2], exe.parent_path() / "content");
}

TEST(Content, WithNoBuiltInFolderTheMessageNamesEveryFolderTried) {
    Without_Content_Variables clear;
    Temp_Content dir;
    // None of these exist yet; only their parent does.
    const std::vector<std::filesystem::path> none = {dir.root / "a", dir.root / "b", dir.root / "c"};
    const Content c(Content::builtInDirs(none));
    const std::string message = errorOf(c, "levels/goals.json");
    for (const auto& p : none) EXPECT_NE(message.find(p.string()), std::string::npos) << message;
    // The first existing candidate is the only one used.
    std::filesystem::create_directories(dir.root / "b");
    // With a missing and b now present, the result is b alone.
    EXPECT_EQ(Content::builtInDirs(none), std::vector<std::filesystem::path>{dir.root / "b"});
}

TEST(Content, TheContentVariablesWinOverTheCandidates) {
    Without_Content_Variables clear;
    const std::vector<std::filesystem::path> candidates = {"x"};
    setenv("STACKISLES_SOURCE_DIR", "/src", 1);
    // The source variable gets "content" appended, whereas the content variable below is used as
    // given and wins while both are set.
    EXPECT_EQ(Content::builtInDirs(candidates), std::vector<std::filesystem::path>{"/src/content"});
    setenv("STACKISLES_CONTENT_DIR", "/data", 1);
    EXPECT_EQ(Content::builtInDirs(candidates), std::vector<std::filesystem::path>{"/data"});
    unsetenv("STACKISLES_CONTENT_DIR");
    unsetenv("STACKISLES_SOURCE_DIR");
}

}  // namespace
