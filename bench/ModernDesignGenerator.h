#pragma once

#include <filesystem>
#include <vector>

// Writes a KiCad 8 design for measurements, of the same shape as the legacy one: a root naming
// several sheet files, the first of them used by four sheet blocks whose designators come from
// each symbol's instances, library definitions, power symbols and realistic property lists.
class ModernDesignGenerator {
public:
    // components: the number of component instances of the whole design (1,000 or more).
    static std::filesystem::path Write(const std::filesystem::path& folder, int components);
    // The same design as KiCad 10 writes it, with three assembly variants ("Lite", "Pro", "Test")
    // recorded in the symbols' instances.
    static std::filesystem::path WriteWithVariants(const std::filesystem::path& folder,
                                                   int components);
    // The KiCad 10 design with three variant records on every instance of a part, naming one
    // variant throughout, or each record a variant of its own (three names per part).
    static std::filesystem::path WriteWithVariantNames(const std::filesystem::path& folder,
                                                       int components, bool namePerRecord);
    // A root whose `uses` sheet blocks all name one sheet file of ten symbols, each symbol carrying
    // a designator for every use, as KiCad 8 writes them: the file grows with the uses.
    static std::filesystem::path WriteReusedSheet(const std::filesystem::path& folder, int uses);
    // The files a processing run reads, in the order and as often as it reads them.
    static std::vector<std::filesystem::path> FilesRead(const std::filesystem::path& folder);
};
