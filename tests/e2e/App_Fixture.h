#pragma once
// Runs the built game (STACKISLES_BIN) from a scratch folder of its own, with the source tree's
// content; analytics and any other user data stay in that folder too.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

class App_Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("STACKISLES_BIN");
        ASSERT_NE(bin, nullptr) << "STACKISLES_BIN is not set";
        bin_ = bin;
        // ctest starts us in the source folder; the app runs in a scratch folder of its own.
        const char* src = std::getenv("STACKISLES_SOURCE_DIR");
        content_ = (src ? fs::path(src) : fs::current_path()) / "content";
        dir_ = fs::temp_directory_path() / ("stackisles-e2e-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the app with these arguments and standard input; `env` is prefixed to the command
    // ("NAME=value ...").
    Outcome App(const std::vector<std::string>& args, const std::string& stdinText = "",
                const std::string& env = "") {
        const fs::path in = dir_ / "stdin.txt", out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        Write(in, stdinText);
        std::string cmd = "cd '" + dir_.string() + "' && " + env + " STACKISLES_DATA_DIR='" + dir_.string() +
                          "' STACKISLES_CONTENT_DIR='" + content_.string() + "' '" + bin_ + "'";
        for (const auto& a : args) cmd += " '" + a + "'";
        cmd += " <'" + in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
        Outcome r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Read(out);
        r.err = Read(err);
        return r;
    }
    fs::path Path(const std::string& name) const { return dir_ / name; }
    nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(Read(dir_ / name)); }

    std::string bin_;
    fs::path dir_, content_;
};

}  // namespace e2e
