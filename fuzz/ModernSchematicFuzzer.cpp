// The whole run on a KiCad 6-9 design made from the input: up to three s-expression files, cut
// from the input at NUL bytes and named a.kicad_sch, b.kicad_sch and sub/c.kicad_sch, taken as
// given, so sheet blocks can name each other through folders and both separators (nesting, rings,
// sheets used several times with their instance paths, KiCad 6 symbol_instances, escapes, broken
// files). A fourth piece is the project a.kicad_pro, with its variants, text variables and
// top-level sheets; a fifth turns the list of elements on, its first byte picking its options
// and the rest naming the variant (see ChooseListOptions), the list's rows checked as drawn. The
// first byte picks the options; its top bit opens the design through a.kicad_pro, which is `{}`
// when the input gives none.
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
    std::filesystem::create_directory(folder / "sub");

    RecordingSink sink;
    korvinta::EngineOptions options = ChosenOptions(data[0] & 0x7F);  // the top bit is no option
    const bool throughProject = data[0] & 0x80;

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view pieces[5];
    std::size_t count = 0;
    for (; count < std::size(pieces); ++count) {
        const std::size_t end =
            count + 1 < std::size(pieces) ? std::min(rest.find('\0'), rest.size()) : rest.size();
        pieces[count] = rest.substr(0, end);
        if (end == rest.size()) break;
        rest.remove_prefix(end + 1);
    }
    const char* const names[] = {"a.kicad_sch", "b.kicad_sch", "sub/c.kicad_sch", "a.kicad_pro"};
    for (std::size_t k = 0; k < std::size(names) && k <= count; ++k)
        std::ofstream(folder / names[k], std::ios::binary) << pieces[k];
    if (throughProject && count < 3)
        std::ofstream(folder / "a.kicad_pro", std::ios::binary) << "{}\n";
    ChooseListOptions(options, pieces[4]);
    perechen_check::CheckingRenderer renderer(1.8);

    korvinta::PartsListDocument document;
    const std::filesystem::path opened = folder / (throughProject ? "a.kicad_pro" : "a.kicad_sch");
    try {
        document.Process({opened.string(), options, sink, &renderer});
        if (options.writeCsv &&
            ScratchFolder::Read(folder / "a.txt") != ScratchFolder::Read(folder / "a.csv")) {
            std::abort();
        }
        document.Generate({opened.string(), options, sink, &renderer});
    } catch (const std::exception&) {
        // Errors with their texts are the program's answer to many inputs.
    }
    return 0;
}
