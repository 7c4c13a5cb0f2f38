/*
 * Builds KiCad schematic text in memory as strings and writes it to disk, so that benchmarks can
 * process designs of a chosen size. Write lays out a root file whose sheet blocks point at
 * numbered sheet files, with the first file shared by the first four blocks. It then fills each
 * sheet file with Symbol and Wire output, and every file opens with Header and its library
 * definitions. Two file-level flags, gWithVariants and gVariantNames, are read by Header and
 * Symbol while Write runs; the WriteWith entry points set them before calling Write and restore
 * them afterwards. WriteReusedSheet builds a different root over one shared file, and FilesRead
 * lists what a run over Write's output reads.
 */
#include "ModernDesignGenerator.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "DesignGenerator.h"

namespace {

// Number of root sheet blocks that all name sheet0.kicad_sch; every later block gets a file of its
// own, so n blocks need n - 3 sheet files.
constexpr int kSharedInstances = 4;
// Project name written into every instances block; it matches the design.kicad_pro that Write
// creates.
constexpr const char* kProject = "design";

// Puts kind in the first group and serial, zero-padded, in the last, so each kind of object gets
// its own range: Uuid(0x5c000000u, 1000005) gives 5c000000-0000-4000-8000-0000000f4245. The
// 40-byte buffer holds the 36 characters that any 32-bit kind and serial produce.
std::string Uuid(unsigned kind, unsigned serial) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", kind, serial);
    return text;
}

// Appends an effects block at the given indent with a fixed 1.27 font; hide adds the only line
// that varies.
void Effects(std::string& out, const char* indent, bool hide) {
    out += indent;
    out += "(effects\n";
    out += indent;
    out += "\t(font\n";
    out += indent;
    out += "\t\t(size 1.27 1.27)\n";
    out += indent;
    out += "\t)\n";
    if (hide) {
        out += indent;
        out += "\t(hide yes)\n";
    }
    out += indent;
    out += ")\n";
}

// Appends a property at symbol-field depth, placed at the position text in at and hidden when hide
// is set.
void Property(std::string& out, const std::string& name, const std::string& value, bool hide,
              const char* at) {
    out += "\t\t(property \"" + name + "\" \"" + value + "\"\n\t\t\t(at " + at + ")\n";
    Effects(out, "\t\t\t", hide);
    out += "\t\t)\n";
}

// Library definitions as KiCad 8 copies them into every file that uses them.
void LibrarySymbols(std::string& out) {
    out += "\t(lib_symbols\n";
    for (const char* name : {"Device:R", "Device:C", "Device:L", "power:GND"}) {
        // Strips the library prefix: "Device:R" gives "R" and "power:GND" gives "GND", and the
        // definition names its fields and units after this part.
        const std::string body = std::string(name).substr(std::string(name).find(':') + 1);
        out += "\t\t(symbol \"" + std::string(name) +
               "\"\n\t\t\t(pin_numbers hide)\n\t\t\t(pin_names\n\t\t\t\t(offset 0)\n\t\t\t)\n"
               "\t\t\t(exclude_from_sim no)\n\t\t\t(in_bom yes)\n\t\t\t(on_board yes)\n";
        for (const char* field : {"Reference", "Value", "Footprint", "Datasheet", "Description"}) {
            out += "\t\t\t(property \"" + std::string(field) + "\" \"" + body +
                   "\"\n\t\t\t\t(at 2.032 0 90)\n";
            // Only Reference and Value are shown, told apart from the other fields by their first
            // letter.
            Effects(out, "\t\t\t\t", field[0] != 'R' && field[0] != 'V');
            out += "\t\t\t)\n";
        }
        // Every definition gets the same rectangle body, so the four entries differ only in their
        // names.
        out += "\t\t\t(symbol \"" + body +
               "_0_1\"\n\t\t\t\t(rectangle\n\t\t\t\t\t(start -1.016 -2.54)\n\t\t\t\t\t(end 1.016 "
               "2.54)\n\t\t\t\t\t(stroke\n\t\t\t\t\t\t(width 0.254)\n\t\t\t\t\t\t(type "
               "default)\n\t\t\t\t\t)\n\t\t\t\t\t(fill\n\t\t\t\t\t\t(type "
               "none)\n\t\t\t\t\t)\n\t\t\t\t)"
               "\n\t\t\t)\n";
        out += "\t\t\t(symbol \"" + body +
               "_1_1\"\n\t\t\t\t(pin passive line\n\t\t\t\t\t(at 0 3.81 270)\n\t\t\t\t\t(length "
               "1.27)\n\t\t\t\t\t(name \"~\"\n";
        Effects(out, "\t\t\t\t\t\t", false);
        out += "\t\t\t\t\t)\n\t\t\t\t\t(number \"1\"\n";
        Effects(out, "\t\t\t\t\t\t", false);
        out += "\t\t\t\t\t)\n\t\t\t\t)\n\t\t\t)\n\t\t)\n";
    }
    out += "\t)\n";
}

// Written as KiCad 8 does, or as KiCad 10 when variants are wanted.
bool gWithVariants = false;
// How the variant records are named: three variants, or records of many names as
// WriteWithVariantNames writes them.
enum class VariantNames { kThree, kOneName, kOnePerRecord };
VariantNames gVariantNames = VariantNames::kThree;

void Header(std::string& out, const std::string& uuid) {
    // The version and generator_version switch together on gWithVariants, so a file is wholly in
    // one form or the other.
    out += std::string("(kicad_sch\n\t(version ") + (gWithVariants ? "20260306" : "20231120") +
           ")\n\t(generator \"eeschema\")\n\t(generator_version \"" +
           (gWithVariants ? "10.0" : "8.0") + "\")\n\t(uuid \"" + uuid +
           "\")\n\t(paper \"A3\")\n\t(title_block\n\t\t(title \"Нагрузочный проект\")\n\t)\n";
    // Called for the root and for each sheet file, so the library block is written once per file.
    LibrarySymbols(out);
}

// One placed symbol with its designator for each of the sheet instances in instancePaths.
void Symbol(std::string& out, const std::vector<std::string>& instancePaths, int serial,
            int designatorBase, int valueIndex) {
    const std::string uuid = Uuid(0x5c000000u, unsigned(designatorBase + serial));
    // Symbols sit on a grid of 50 columns spaced 5 units apart: serial 123 lands at 140 35.
    const std::string at =
        std::to_string(25 + serial % 50 * 5) + " " + std::to_string(25 + serial / 50 * 5) + " 0";
    // Serials 9, 19, 29 and so on are ground symbols with a hidden reference; the others are
    // resistors whose value and designator letter DesignGenerator::ValueOf fills in from
    // valueIndex.
    const bool power = serial % 10 == 9;
    std::string value, letter;
    if (power) {
        value = "GND";
        letter = "#PWR0";
    } else {
        DesignGenerator::ValueOf(std::int64_t(valueIndex) * 7919, value, letter);
    }
    out += "\t(symbol\n\t\t(lib_id \"" + std::string(power ? "power:GND" : "Device:R") +
           "\")\n\t\t(at " + at +
           ")\n\t\t(unit 1)\n\t\t(exclude_from_sim no)\n\t\t(in_bom yes)\n\t\t(on_board "
           "yes)\n\t\t(dnp no)\n\t\t(uuid \"" +
           uuid + "\")\n";
    // For example, serial 5 with base 1000000 gives R1000005 for a resistor, and the power symbol
    // at serial 9 gives #PWR01000009.
    Property(out, "Reference", letter + std::to_string(designatorBase + serial), power, at.c_str());
    Property(out, "Value", value, false, at.c_str());
    Property(out, "Footprint", power ? "" : "Resistor_SMD:R_0603_1608Metric", true, at.c_str());
    Property(out, "Datasheet", "~", true, at.c_str());
    Property(out, "Description", power ? "Power symbol creates a global label" : "Resistor", true,
             at.c_str());
    if (!power) Property(out, "MPN", "MPN-" + value, true, at.c_str());
    // Power symbols get one pin and resistors two, each with a UUID whose kind carries the pin
    // number.
    for (int pin = 1; pin <= (power ? 1 : 2); ++pin) {
        out += "\t\t(pin \"" + std::to_string(pin) + "\"\n\t\t\t(uuid \"" +
               Uuid(0x6d000000u + unsigned(pin), unsigned(designatorBase + serial)) +
               "\")\n\t\t)\n";
    }
    out += "\t\t(instances\n\t\t\t(project \"" + std::string(kProject) + "\"\n";
    // Each instance path gets its own designator, offset by 100000 per path: in sheet0, which four
    // blocks share, serial 7 becomes R1000007, R1100007, R1200007 and R1300007.
    for (std::size_t i = 0; i < instancePaths.size(); ++i) {
        out += "\t\t\t\t(path \"" + instancePaths[i] + "\"\n\t\t\t\t\t(reference \"" + letter +
               std::to_string(designatorBase + int(i) * 100000 + serial) +
               "\")\n\t\t\t\t\t(unit 1)\n";
        // Either naming mode other than kThree replaces the three named variants below, whatever
        // gWithVariants says.
        if (gVariantNames != VariantNames::kThree) {
            // Three records naming one variant, or each a name of its own, of the same length.
            for (int k = 0; k < 3; ++k) {
                char name[16];
                // With one name the number is 0 for all three records, giving V0000000000. Per
                // record it is three times the instance designator plus k, so 1000007 gives
                // V0003000021 to V0003000023, each eleven characters long.
                const int number = gVariantNames == VariantNames::kOnePerRecord
                                       ? (designatorBase + int(i) * 100000 + serial) * 3 + k
                                       : 0;
                std::snprintf(name, sizeof name, "V%010d", number);
                out += "\t\t\t\t\t(variant\n\t\t\t\t\t\t(name \"" + std::string(name) +
                       "\")\n\t\t\t\t\t\t(dnp no)\n\t\t\t\t\t)\n";
            }
        } else if (gWithVariants) {
            // Three variants: one leaves out every seventh part, one changes values, one both.
            if (serial % 7 == 0)
                out +=
                    "\t\t\t\t\t(variant\n\t\t\t\t\t\t(name \"Lite\")\n\t\t\t\t\t\t(dnp "
                    "yes)\n\t\t\t\t\t)\n";
            // Pro appends " Pro" to the value, and power symbols are included, so serial 9 gets
            // "GND Pro".
            if (serial % 3 == 0)
                out +=
                    "\t\t\t\t\t(variant\n\t\t\t\t\t\t(name "
                    "\"Pro\")\n\t\t\t\t\t\t(field\n\t\t\t\t\t\t\t(name "
                    "\"Value\")\n\t\t\t\t\t\t\t(value \"" +
                    value + " Pro\")\n\t\t\t\t\t\t)\n\t\t\t\t\t)\n";
            // The conditions overlap: serial 0 carries all three variants, serial 21 carries Lite
            // and Pro, and serial 10 carries only Test.
            if (serial % 5 == 0)
                out +=
                    "\t\t\t\t\t(variant\n\t\t\t\t\t\t(name \"Test\")\n\t\t\t\t\t\t(in_bom "
                    "no)\n\t\t\t\t\t)\n";
        }
        out += "\t\t\t\t)\n";
    }
    out += "\t\t\t)\n\t\t)\n\t)\n";
}

// A short horizontal wire from x 25 to x 30, at the y that the grid formula gives for serial.
void Wire(std::string& out, int serial) {
    out += "\t(wire\n\t\t(pts\n\t\t\t(xy 25 " + std::to_string(25 + serial % 50 * 5) + ") (xy 30 " +
           std::to_string(25 + serial % 50 * 5) +
           ")\n\t\t)\n\t\t(stroke\n\t\t\t(width 0)\n\t\t\t(type default)\n\t\t)\n\t\t(uuid \"" +
           Uuid(0x7e000000u, unsigned(serial)) + "\")\n\t)\n";
}

}  // namespace

std::filesystem::path ModernDesignGenerator::Write(const std::filesystem::path& folder,
                                                   int components) {
    std::filesystem::create_directories(folder);
    // Block count grows with size: 5 below 10000 components, 20 up to 99999 and 100 from 100000.
    const int instances = components >= 100000 ? 100 : components >= 10000 ? 20 : 5;
    // Integer division drops the remainder, so 22222 components over 20 blocks give 1111 per sheet
    // and 22220 instances in all.
    const int perSheet = components / instances;
    // For example, 5 blocks give sheet0 and sheet1, and 100 blocks give 97 files.
    const int sheetFiles = instances - (kSharedInstances - 1);
    const std::string rootUuid = Uuid(0x10000000u, 1);

    std::string root;
    Header(root, rootUuid);
    std::vector<std::string> sheetUuids;
    for (int i = 0; i < instances; ++i) {
        // Blocks 0 to 3 map to file 0, block 4 to file 1 and block 10 to file 7.
        const int file = i < kSharedInstances ? 0 : i - kSharedInstances + 1;
        // Sheet UUIDs are kept because the symbols' instance paths are built from them below.
        sheetUuids.push_back(Uuid(0x5d000000u, unsigned(i)));
        const std::string at = std::to_string(25 + i * 30) + " 25";
        root += "\t(sheet\n\t\t(at " + at +
                ")\n\t\t(size 25 20)\n\t\t(fields_autoplaced yes)\n\t\t(stroke\n\t\t\t(width "
                "0.1524)\n\t\t\t(type solid)\n\t\t)\n\t\t(fill\n\t\t\t(color 0 0 0 "
                "0.0000)\n\t\t)\n\t\t(uuid \"" +
                sheetUuids.back() + "\")\n";
        Property(root, "Sheetname", "Sheet " + std::to_string(i), false, (at + " 0").c_str());
        Property(root, "Sheetfile", "sheet" + std::to_string(file) + ".kicad_sch", false,
                 (at + " 0").c_str());
        // Block i is page i + 2; page 1 is the root, named in sheet_instances below.
        root += "\t\t(instances\n\t\t\t(project \"" + std::string(kProject) +
                "\"\n\t\t\t\t(path \"/" + rootUuid + "\"\n\t\t\t\t\t(page \"" +
                std::to_string(i + 2) + "\")\n\t\t\t\t)\n\t\t\t)\n\t\t)\n\t)\n";
    }
    root += "\t(sheet_instances\n\t\t(path \"/\"\n\t\t\t(page \"1\")\n\t\t)\n\t)\n)\n";
    std::ofstream(folder / "design.kicad_sch", std::ios::binary) << root;
    // A minimal project file sits beside the root, and Write returns its path rather than the root
    // schematic's.
    std::ofstream(folder / "design.kicad_pro", std::ios::binary)
        << "{\n  \"meta\": {\n    \"filename\": \"design.kicad_pro\",\n    \"version\": 1\n  "
           "}\n}\n";

    for (int file = 0; file < sheetFiles; ++file) {
        std::vector<std::string> paths;
        // Inverse of the block-to-file mapping: file 0 takes blocks 0 to 3 and file f > 0 takes
        // only block f + 3.
        const int first = file == 0 ? 0 : file + kSharedInstances - 1;
        const int count = file == 0 ? kSharedInstances : 1;
        for (int i = first; i < first + count; ++i) {
            paths.push_back("/" + rootUuid + "/" + sheetUuids[std::size_t(i)]);
        }
        std::string out;
        Header(out, Uuid(0x20000000u, unsigned(file)));
        for (int j = 0; j < perSheet; ++j) {
            // Each file numbers its parts from (file + 1) million, and valueIndex runs on across
            // files so that values do not repeat sheet by sheet.
            Symbol(out, paths, j, (file + 1) * 1000000, file * perSheet + j);
            // One wire for every fourth symbol: serials 0, 4, 8 and so on.
            if (j % 4 == 0) Wire(out, j);
        }
        out += ")\n";
        std::ofstream(folder / ("sheet" + std::to_string(file) + ".kicad_sch"), std::ios::binary)
            << out;
    }
    return folder / "design.kicad_pro";
}

std::filesystem::path ModernDesignGenerator::WriteWithVariants(const std::filesystem::path& folder,
                                                               int components) {
    // Header and Symbol read the flag while Write runs; resetting it lets later Write calls give
    // the KiCad 8 form again.
    gWithVariants = true;
    const auto design = Write(folder, components);
    gWithVariants = false;
    return design;
}

std::filesystem::path ModernDesignGenerator::WriteWithVariantNames(
    const std::filesystem::path& folder, int components, bool namePerRecord) {
    // Here gWithVariants only switches the header version, because Symbol checks gVariantNames
    // first.
    gWithVariants = true;
    gVariantNames = namePerRecord ? VariantNames::kOnePerRecord : VariantNames::kOneName;
    const auto design = Write(folder, components);
    gVariantNames = VariantNames::kThree;
    gWithVariants = false;
    return design;
}

std::filesystem::path ModernDesignGenerator::WriteReusedSheet(const std::filesystem::path& folder,
                                                              int uses) {
    std::filesystem::create_directories(folder);
    const std::string rootUuid = Uuid(0x10000000u, 1);
    std::string root;
    Header(root, rootUuid);
    std::vector<std::string> paths;
    for (int i = 0; i < uses; ++i) {
        const std::string uuid = Uuid(0x5d000000u, unsigned(i));
        paths.push_back("/" + rootUuid + "/" + uuid);
        // Blocks go 100 to a row, 30 units apart: use 250 sits at 1525 85.
        const std::string at =
            std::to_string(25 + i % 100 * 30) + " " + std::to_string(25 + i / 100 * 30);
        root += "\t(sheet\n\t\t(at " + at + ")\n\t\t(size 25 20)\n\t\t(uuid \"" + uuid + "\")\n";
        Property(root, "Sheetname", "Channel " + std::to_string(i), false, (at + " 0").c_str());
        Property(root, "Sheetfile", "channel.kicad_sch", false, (at + " 0").c_str());
        root += "\t\t(instances\n\t\t\t(project \"" + std::string(kProject) +
                "\"\n\t\t\t\t(path \"/" + rootUuid + "\"\n\t\t\t\t\t(page \"" +
                std::to_string(i + 2) + "\")\n\t\t\t\t)\n\t\t\t)\n\t\t)\n\t)\n";
    }
    // This root is closed without a sheet_instances section.
    root += ")\n";
    std::ofstream(folder / "design.kicad_sch", std::ios::binary) << root;
    std::string channel;
    Header(channel, Uuid(0x20000000u, 0));
    // Ten symbols, serial 9 being ground, each list every path, so instance entries number 10
    // times uses; use i numbers its parts from 1000000 + i * 100000.
    for (int j = 0; j < 10; ++j) Symbol(channel, paths, j, 1000000, j);
    channel += ")\n";
    std::ofstream(folder / "channel.kicad_sch", std::ios::binary) << channel;
    // Unlike Write, this returns the root schematic, and no project file is written.
    return folder / "design.kicad_sch";
}

std::vector<std::filesystem::path> ModernDesignGenerator::FilesRead(
    const std::filesystem::path& folder) {
    // Follows Write's layout: the root once, sheet0 once per sharing block, then sheet1, sheet2
    // and onward up to the first number with no file.
    std::vector<std::filesystem::path> files{folder / "design.kicad_sch"};
    for (int i = 0; i < kSharedInstances; ++i) files.push_back(folder / "sheet0.kicad_sch");
    for (int file = 1;
         std::filesystem::exists(folder / ("sheet" + std::to_string(file) + ".kicad_sch"));
         ++file) {
        files.push_back(folder / ("sheet" + std::to_string(file) + ".kicad_sch"));
    }
    return files;
}
