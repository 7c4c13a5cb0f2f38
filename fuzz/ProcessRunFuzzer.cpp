// The whole run on a design made from the input: up to three sheet files, cut from the input at
// NUL bytes and named a.sch, b.sch and c.sch, so they can name each other as sub-sheets (nesting,
// rings, sheets used several times with their AR lines). A fourth piece turns the list of elements
// on, its first byte picking its options and the rest naming a variant, which KiCad 5 designs
// never have (see ChooseListOptions); the list's rows are checked as drawn. The first byte picks
// the options.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "FuzzOptions.h"
#include "PartsListDocument.h"
#include "PerechenCheck.h"
#include "RecordingSink.h"
#include "ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    if (size == 0) return 0;
    folder.Clear();

    RecordingSink sink;
    korvinta::EngineOptions options = ChosenOptions(data[0]);

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const char* name : {"a.sch", "b.sch", "c.sch"}) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        std::ofstream(folder / name, std::ios::binary) << rest.substr(0, end);
        if (end == rest.size()) {
            rest = {};
            break;
        }
        rest.remove_prefix(end + 1);
    }
    ChooseListOptions(options, rest);
    perechen_check::CheckingRenderer renderer(1.8);

    korvinta::PartsListDocument document;
    const std::filesystem::path root = folder / "a.sch";
    try {
        document.Process({root.string(), options, sink, &renderer});
        if (options.writeCsv &&
            ScratchFolder::Read(folder / "a.txt") != ScratchFolder::Read(folder / "a.csv"))
            std::abort();
        document.Generate({root.string(), options, sink, &renderer});
    } catch (const std::exception&) {
        // Errors with their texts are the program's answer to many inputs.
    }
    return 0;
}
