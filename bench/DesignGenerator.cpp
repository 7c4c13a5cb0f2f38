/*
 * Writes legacy KiCad designs into a folder for the benchmarks. Each design has a root schematic
 * whose $Sheet blocks name sheet files, a one-line .pro file, and sheet files of $Comp blocks.
 * Write points its first four sheet blocks at sheet0.sch, so each of its components there carries
 * one AR Path line per instance. WriteTies writes shuffled components with repeated keys, and
 * WriteManySheets writes one tiny file per sheet. FilesRead lists the files in the order that
 * Write's layout is read. Stamps are fixed bases plus an index, and the shuffle uses a fixed seed.
 */
#include "DesignGenerator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// The number of sheet blocks in Write that name sheet0.sch. FilesRead lists that file as many
// times.
constexpr int kSharedInstances = 4;

// Writes upper-case hex without leading zeros, so 0x5C00000A becomes "5C00000A".
std::string Hex(unsigned value) {
    std::ostringstream out;
    out << std::uppercase << std::hex << value;
    return out.str();
}

// Writes one $Comp block whose timestamp, position and designator all come from serial.
void WriteComponent(std::ostream& out, const std::string& instancePrefix, int sheetInstances,
                    const std::vector<unsigned>& sheetStamps, int serial, int designatorBase,
                    int valueIndex) {
    // Serials restart at 0 in each file, so stamps repeat across files. The sheet stamp in each AR
    // path keeps the instances apart.
    const unsigned stamp = 0x5C000000u + unsigned(serial);
    // Serials 9, 19, 29 and so on become GND power symbols with a #PWR reference instead of a
    // part.
    if (serial % 10 == 9) {
        out << "$Comp\nL power:GND #PWR0" << serial << "\nU 1 1 " << Hex(stamp) << "\nP 1000 1000\n"
            << "F 0 \"#PWR0" << serial << "\" H 1000 750 50  0001 C CNN\n"
            << "F 1 \"GND\" H 1000 850 50  0000 C CNN\nF 2 \"\" H 1000 1000 50  0001 C CNN\n"
            << "F 3 \"\" H 1000 1000 50  0001 C CNN\n\t1    1000 1000\n\t1    0    0    -1  "
               "\n$EndComp\n";
        return;
    }
    // Multiplying by the prime 7919 scatters the values. Index 1 gives 7919 % 2000 = 1919, and
    // 1919 % 8 = 7 selects letter Q and value "КТ1919".
    std::string value, letter;
    // 64 bits: a million components take the product past an int.
    DesignGenerator::ValueOf(std::int64_t(valueIndex) * 7919, value, letter);
    // Parts are laid out 50 to a row, 100 units apart, so serial 123 is placed at P 1300 1200.
    out << "$Comp\nL Device:" << letter << " " << letter << designatorBase + serial << "\nU 1 1 "
        << Hex(stamp) << "\nP " << 1000 + serial % 50 * 100 << " " << 1000 + serial / 50 * 100
        << "\n";
    // Each instance gets its own designator, base plus i*100000 plus serial. With base 1000000,
    // serial 5 and instance 2, this gives 1200005. Field 0 below shows instance 0's number.
    for (int i = 0; i < sheetInstances; ++i) {
        out << "AR Path=\"" << instancePrefix << "/" << Hex(sheetStamps[std::size_t(i)]) << "/"
            << Hex(stamp) << "\" Ref=\"" << letter << designatorBase + i * 100000 + serial
            << "\"  Part=\"1\" \n";
    }
    // Field 4 is named "Manufacturer PN", the field that the benchmark's all-fields options ask
    // for.
    out << "F 0 \"" << letter << designatorBase + serial << "\" H 1050 1000 50  0000 L CNN\n"
        << "F 1 \"" << value << "\" H 1050 900 50  0000 L CNN\n"
        << "F 2 \"Resistor_SMD:R_0603_1608Metric\" V 930 1000 50  0001 C CNN\n"
        << "F 3 \"~\" H 1000 1000 50  0001 C CNN\n"
        << "F 4 \"MPN-" << value << "\" H 1000 1000 50  0001 C CNN \"Manufacturer PN\"\n"
        << "\t1    " << 1000 + serial % 50 * 100 << " 1000\n\t1    0    0    -1  \n$EndComp\n";
}

struct TiedComponent {
    std::string reference, value;
    int unit;
};

std::vector<TiedComponent> TiedComponents(DesignGenerator::Ties ties, int components) {
    std::vector<TiedComponent> all;
    all.reserve(std::size_t(components));
    // At least one value, about sqrt(n) of them: 10000 components get 100 values.
    const int values = std::max(1, int(std::lround(std::sqrt(double(components)))));
    for (int i = 0; i < components; ++i) {
        switch (ties) {
            case DesignGenerator::Ties::kFourUnitParts:
                // Each group of four indices is one part: i 0 to 3 give U1 units 1 to 4, and the
                // part numbers cycle through 50 LM values.
                all.push_back({"U" + std::to_string(1 + i / 4),
                               "LM" + std::to_string(324 + i / 4 % 50), 1 + i % 4});
                break;
            case DesignGenerator::Ties::kFourLettersPerNumber:
                // Indices 0 to 3 give C1, D1, L1 and R1, all with the value 10k.
                all.push_back(
                    {std::string(1, "CDLR"[i % 4]) + std::to_string(1 + i / 4), "10k", 1});
                break;
            case DesignGenerator::Ties::kFewValues:
                all.push_back(
                    {"R" + std::to_string(1 + i), std::to_string(i % values) + " кОм", 1});
                break;
        }
    }
    // A fixed seed gives the same order on each run with the same standard library. Shuffling
    // keeps the input from arriving already sorted.
    std::mt19937 random(20261215);
    std::shuffle(all.begin(), all.end(), random);
    return all;
}

}  // namespace

std::filesystem::path DesignGenerator::WriteTies(const std::filesystem::path& folder, Ties ties,
                                                 int components) {
    constexpr int kPerSheet = 10000;
    std::filesystem::create_directories(folder);
    const std::vector<TiedComponent> all = TiedComponents(ties, components);
    // The count is rounded up: 25000 components need 3 sheet files, and the last holds 5000. Zero
    // components give a root with no sheets.
    const int sheets = (components + kPerSheet - 1) / kPerSheet;

    std::ofstream root(folder / "design.sch", std::ios::binary);
    root << "EESchema Schematic File Version 4\nEELAYER 30 0\nEELAYER END\n$Descr A1 33110 23386\n"
            "encoding utf-8\nSheet 1 "
         << sheets + 1 << "\n$EndDescr\n";
    for (int sheet = 0; sheet < sheets; ++sheet) {
        // Unlike Write, every sheet block here has its own file.
        root << "$Sheet\nS " << 1000 + sheet * 100 << " 1000 900 600\nU "
             << Hex(0x5D000000u + unsigned(sheet)) << "\nF0 \"Sheet " << sheet
             << "\" 50\nF1 \"sheet" << sheet << ".sch\" 50\n$EndSheet\n";
    }
    root << "$EndSCHEMATC\n";
    std::ofstream(folder / "design.pro", std::ios::binary) << "update=0\n";

    for (int sheet = 0; sheet < sheets; ++sheet) {
        std::ofstream out(folder / ("sheet" + std::to_string(sheet) + ".sch"), std::ios::binary);
        out << "EESchema Schematic File Version 4\n$Descr A3 16535 11693\nSheet 2 2\n$EndDescr\n";
        // The last sheet stops at the component count.
        const int end = std::min(components, (sheet + 1) * kPerSheet);
        for (int i = sheet * kPerSheet; i < end; ++i) {
            const TiedComponent& c = all[std::size_t(i)];
            // The symbol's library letter is the reference's first character. The stamp uses the
            // global index, so it differs across files.
            out << "$Comp\nL Device:" << c.reference[0] << " " << c.reference << "\nU " << c.unit
                << " 1 " << Hex(0x5C000000u + unsigned(i)) << "\nP " << 1000 + i % 50 * 100 << " "
                << 1000 + i % 7000 << "\nF 0 \"" << c.reference << "\" H 1050 1000 50  0000 L CNN\n"
                << "F 1 \"" << c.value << "\" H 1050 900 50  0000 L CNN\n"
                << "F 2 \"\" H 1000 1000 50  0001 C CNN\n$EndComp\n";
        }
        out << "$EndSCHEMATC\n";
    }
    return folder / "design.pro";
}

std::filesystem::path DesignGenerator::Write(const std::filesystem::path& folder, int components) {
    std::filesystem::create_directories(folder);
    // Instances are 100 from 100000 components, 20 from 10000, else 5. The division drops any
    // remainder. With 1500 components: 5 instances of 300 each, in 2 files, sheet0 used four times
    // and sheet1 once.
    const int instances = components >= 100000 ? 100 : components >= 10000 ? 20 : 5;
    const int perSheet = components / instances;
    const int sheetFiles = instances - (kSharedInstances - 1);

    std::vector<unsigned> stamps;
    for (int i = 0; i < instances; ++i) stamps.push_back(0x5D000000u + unsigned(i));

    std::ofstream root(folder / "design.sch", std::ios::binary);
    root << "EESchema Schematic File Version 4\nEELAYER 30 0\nEELAYER END\n$Descr A1 33110 23386\n"
            "encoding utf-8\nSheet 1 "
         << instances + 1 << "\nTitle \"Нагрузочный проект\"\n$EndDescr\n";
    for (int i = 0; i < instances; ++i) {
        // Instances 0 to 3 name sheet0, and instance i from 4 on names sheet(i-3).
        const int file = i < kSharedInstances ? 0 : i - kSharedInstances + 1;
        root << "$Sheet\nS " << 1000 + i * 100 << " 1000 900 600\nU " << Hex(stamps[std::size_t(i)])
             << "\nF0 \"Sheet " << i << "\" 50\nF1 \"sheet" << file << ".sch\" 50\n"
             << "F2 \"IN\" I L 1000 1100 50 \n$EndSheet\n";
    }
    root << "$EndSCHEMATC\n";
    std::ofstream(folder / "design.pro", std::ios::binary) << "update=0\n";

    for (int file = 0; file < sheetFiles; ++file) {
        std::ofstream out(folder / ("sheet" + std::to_string(file) + ".sch"), std::ios::binary);
        out << "EESchema Schematic File Version 4\n$Descr A3 16535 11693\nSheet 2 2\n$EndDescr\n";
        // These are the sheet stamps of the instances that point at this file, following the
        // mapping above.
        const std::vector<unsigned> own =
            file == 0 ? std::vector<unsigned>(stamps.begin(), stamps.begin() + kSharedInstances)
                      : std::vector<unsigned>{stamps[std::size_t(file + kSharedInstances - 1)]};
        for (int j = 0; j < perSheet; ++j) {
            // A base of (file+1)*1000000 keeps designators apart across files. The value index
            // carries on from file to file.
            WriteComponent(out, "", int(own.size()), own, j, (file + 1) * 1000000,
                           file * perSheet + j);
        }
        out << "Wire Wire Line\n\t1000 1000 2000 1000\n$EndSCHEMATC\n";
    }
    return folder / "design.pro";
}

// Writes no .pro file and returns the root schematic itself.
std::filesystem::path DesignGenerator::WriteManySheets(const std::filesystem::path& folder,
                                                       int files) {
    std::filesystem::create_directories(folder);
    std::ofstream root(folder / "design.sch", std::ios::binary);
    root << "EESchema Schematic File Version 4\n$Descr A3 16535 11693\nSheet 1 " << files + 1
         << "\n$EndDescr\n";
    for (int i = 0; i < files; ++i) {
        const unsigned stamp = 0x5D000000u + unsigned(i);
        root << "$Sheet\nS " << 1000 + i % 100 * 100 << " " << 1000 + i / 100 * 100
             << " 900 600\nU " << Hex(stamp) << "\nF0 \"Sheet " << i << "\" 50\nF1 \"sheet" << i
             << ".sch\" 50\n$EndSheet\n";
        std::ofstream out(folder / ("sheet" + std::to_string(i) + ".sch"), std::ios::binary);
        out << "EESchema Schematic File Version 4\n$Descr A4 11693 8268\nSheet 2 2\n$EndDescr\n";
        // Serials 0 and 1 never reach the GND case, so each file holds two real parts.
        for (int j = 0; j < 2; ++j) {
            WriteComponent(out, "", 1, {stamp}, j, (i + 1) * 100, i * 2 + j);
        }
        out << "$EndSCHEMATC\n";
    }
    // The root is closed only after the loop, because its sheet blocks are written while the sheet
    // files are created.
    root << "$EndSCHEMATC\n";
    return folder / "design.sch";
}

std::vector<std::filesystem::path> DesignGenerator::FilesRead(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files{folder / "design.sch"};
    // Follows Write's layout: the root, sheet0 once per shared instance, then sheet1 onward until
    // a file is missing.
    for (int i = 0; i < kSharedInstances; ++i) files.push_back(folder / "sheet0.sch");
    for (int file = 1; std::filesystem::exists(folder / ("sheet" + std::to_string(file) + ".sch"));
         ++file) {
        files.push_back(folder / ("sheet" + std::to_string(file) + ".sch"));
    }
    return files;
}

void DesignGenerator::ValueOf(std::int64_t index, std::string& value, std::string& letter) {
    struct Kind {
        const char *letter, *before, *after;
    };
    static const Kind kinds[] = {{"R", "", "k"},    {"C", "", "nF"}, {"L", "", "uH"},
                                 {"U", "LM", ""},   {"D", "1N", ""}, {"R", "", " кОм"},
                                 {"C", "", " мкФ"}, {"Q", "КТ", ""}};
    // v ranges over 0 to 1999, and v % 8 picks the kind. For v = 13, kind 5 gives letter R and
    // value "13 кОм".
    const int v = int(index % 2000);
    const Kind& kind = kinds[v % 8];
    letter = kind.letter;
    value = kind.before + std::to_string(v) + kind.after;
}
