#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// A content folder of its own in the temp directory, removed afterwards.
struct Temp_Content {
    Temp_Content() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "stackisles_content_" + std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~Temp_Content() { std::filesystem::remove_all(root); }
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
