// The whole run on a design made from the input: up to three sheet files, cut from the input at
// NUL bytes and named a.sch, b.sch and c.sch, so they can name each other as sub-sheets (nesting,
// rings, sheets used several times with their AR lines). The first byte picks the options.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "EngineHost.h"
#include "PartsListEngine.h"
#include "PartsTable.h"

namespace {

namespace fs = std::filesystem;

class QuietHost : public korvinta::EngineHost {
public:
    korvinta::EngineOptions options;

    void SetStatusText(const std::string&) override {}
    void AppendLog(const std::string&) override {}
    korvinta::EngineOptions Options() const override { return options; }
    bool AskOpenOutputFolder() override { return false; }
    void OpenFolder(const std::string&) override {}
};

// One folder per fuzzing process, emptied before every input and removed at exit.
class Folder {
public:
    Folder() : path_(Memory() / ("korvinta-fuzz-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    void Clear() const {
        for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    // A folder in memory where there is one: files are written and read at every input.
    static fs::path Memory() {
        std::error_code error;
        return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                   : fs::temp_directory_path();
    }

    fs::path path_;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    if (size == 0) return 0;
    folder.Clear();

    QuietHost host;
    const std::uint8_t choice = data[0];
    host.options.mergeComponents = choice & 1;
    host.options.sortDesignators = choice & 2;
    host.options.sortByColumn = choice & 4;
    host.options.sortColumn = 1 + (choice >> 3) % 3;
    host.options.tabSeparator = choice & 32;
    host.options.writeCsv = !(choice & 64);
    host.options.showEndMessage = choice & 128;

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const char* name : {"a.sch", "b.sch", "c.sch"}) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        std::ofstream(folder / name, std::ios::binary) << rest.substr(0, end);
        if (end == rest.size()) break;
        rest.remove_prefix(end + 1);
    }

    korvinta::PartsTable table;
    korvinta::PartsListEngine engine(host, table);
    const fs::path root = folder / "a.sch";
    try {
        engine.ProcessFile(root.string());
        if (host.options.writeCsv && Read(folder / "a.txt") != Read(folder / "a.csv")) std::abort();
        engine.GenerateAgain(root.string());
    } catch (const std::exception&) {
        // Errors with their texts are the program's answer to many inputs.
    }
    return 0;
}
