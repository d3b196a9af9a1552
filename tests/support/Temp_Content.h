#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

// A content folder of its own in the temp directory, removed afterwards. The process id is in
// the name, so the same suite run at once from two build folders (or natively and under node)
// never shares, or deletes, another run's folder.
struct Temp_Content {
    Temp_Content() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "stackisles_content_" + std::to_string(::getpid()) + "_" +
                           std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~Temp_Content() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Writes `text` to root/relPath; returns the path as loaders name it.
    std::string write(const std::string& relPath, const std::string& text) const {
        auto p = root / relPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    std::filesystem::path root;
};

}  // namespace testing_support
