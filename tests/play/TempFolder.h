#pragma once
// A private folder for one test, removed after it, with helpers to put files in it.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace cubrik::test {

class TempFolder {
public:
    TempFolder() {
        // A name no other test has taken: create_directory says whether this one made it.
        std::random_device seed;
        std::mt19937_64 draw(seed());
        do {
            path_ = std::filesystem::temp_directory_path() / ("cubrik-play-test-" + std::to_string(draw()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes a file (making its folder), runnable when asked.
    std::filesystem::path write(const std::string& name, const std::string& text, bool runnable = false) const {
        const auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        if (runnable)
            std::filesystem::permissions(p, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        return p;
    }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace cubrik::test
