#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes a legacy KiCad design for measurements: a root naming several sheet files, the first
// of them used by four sheet blocks, with realistic component blocks.
class DesignGenerator {
public:
    // components: the number of component instances of the whole design (1,000 or more).
    static std::filesystem::path Write(const std::filesystem::path& folder, int components);

    // Designs whose sorts meet many equal keys, each component on its own, in shuffled order.
    enum class Ties {
        kFourUnitParts,         // every part drawn as four units: four rows share a designator
        kFourLettersPerNumber,  // one value on C5, D5, L5, R5 and so on: one row of tied numbers
        kFewValues,             // about sqrt(components) values, each on as many components
    };
    static std::filesystem::path WriteTies(const std::filesystem::path& folder, Ties ties,
                                           int components);
    // A root naming `files` sheet files of two components each, as a design of many small sheets.
    static std::filesystem::path WriteManySheets(const std::filesystem::path& folder, int files);
    // The value of a component by its index, about 2,000 distinct ones, some of them Cyrillic, and
    // the designator letter that goes with it.
    static void ValueOf(std::int64_t index, std::string& value, std::string& letter);
    // The files a processing run reads, in the order and as often as it reads them.
    static std::vector<std::filesystem::path> FilesRead(const std::filesystem::path& folder);
};

// The designs of one benchmark run, each written once into the temporary folder.
const std::filesystem::path& Design(int components);
const std::filesystem::path& TieDesign(DesignGenerator::Ties ties, int components);
