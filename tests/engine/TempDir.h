/*
 * Gives each test its own folder under the system temporary directory. The constructor creates it
 * and the destructor removes it with its contents. The helpers pass paths around as UTF-8 text, so
 * names outside ASCII reach the file system intact.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // The name joins two random_device draws, so tests running at the same time are unlikely
        // to share a folder.
        path_ = std::filesystem::temp_directory_path() /
                ("korvinta-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports a failure in ignored instead of throwing it out of the
        // destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time when it is destroyed.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The UTF-8 path of a name inside the folder.
    std::string operator/(const std::string& name) const {
        const auto text =
            (path_ / std::filesystem::path(std::u8string(name.begin(), name.end()))).u8string();
        return std::string(text.begin(), text.end());
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = *this / name;
        std::filesystem::create_directories(
            std::filesystem::path(std::u8string(path.begin(), path.end())).parent_path());
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())),
                      std::ios::binary)
            << bytes;
        return path;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())),
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Copies a fixture folder of tests/data into this one.
    void CopyFixture(const std::string& name) const {
        // Copying a folder into the existing one with the recursive option copies the fixture's
        // contents, not a folder named after the fixture.
        std::filesystem::copy(std::filesystem::path(KORVINTA_TEST_DATA) / name, path_,
                              std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& Path() const { return path_; }
    // The folder's own path as UTF-8 text.
    std::string Utf8() const {
        const auto text = path_.u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path path_;
};
