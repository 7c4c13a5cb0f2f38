/*
 * Exercises IniPropStorage, which maps a semicolon list of component.property names onto keys such
 * as CheckBox1_Checked in the [TApplication.Form1] section of an INI file. Restore reads the file,
 * asks a SessionPropertyHost for each listed property, converts the text by the property's Form
 * and calls its setter between two callbacks. Save reads the getters and writes the keys back
 * while keeping the rest of the file. FakeWindow plays the host with four properties held in a
 * map, and the fixture points a storage at tool.ini in a fresh TempDir.
 */
#include "IniPropStorage.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <map>

#include "../engine/TempDir.h"
#include "AsciiText.h"
#include "EngineError.h"
#include "SessionPropertyHost.h"

using namespace korvinta;
using Form = SessionProperty::Form;

namespace {

// A window of plain values: a check box, a number, a text and an identifier.
class FakeWindow : public SessionPropertyHost {
public:
    // Starting values: Save writes these, and Restore's result is read back from here.
    std::map<std::string, std::string> values = {{"CheckBox1_Checked", "1"},
                                                 {"Form1_Left", "345"},
                                                 {"Edit1_Text", ";"},
                                                 {"Form1_WindowState", "wsNormal"}};
    std::vector<std::string> events;

    // Matches "component_property" against the four keys ignoring ASCII case, so "edit1" with
    // "TEXT" finds Edit1_Text. The result carries the stored spelling of the key, the form, the
    // identifier choices, and a getter and setter over values.
    bool FindProperty(const std::string& component, const std::string& property,
                      SessionProperty& found) override {
        const std::pair<std::string, Form> known[] = {{"CheckBox1_Checked", Form::CheckBox},
                                                      {"Form1_Left", Form::Number},
                                                      {"Edit1_Text", Form::Text},
                                                      {"Form1_WindowState", Form::Identifier}};
        for (const auto& [key, form] : known) {
            if (!EqualsIgnoringAsciiCase(component + "_" + property, key)) continue;
            found = {key,
                     form,
                     {"wsNormal", "wsMaximized"},
                     [this, key = key] { return values[key]; },
                     [this, key = key](const std::string& v) {
                         // Gives tests a setter that fails: the value is not stored and no event
                         // is recorded.
                         if (v == "-13") throw std::runtime_error("cannot take that");
                         values[key] = v;
                         events.push_back(key);
                     }};
            return true;
        }
        return false;
    }
};

// Holds an empty item, a bare "Left", an unknown component, an unknown property and a name with
// spaces and lower case, so each kind of item can be tested.
constexpr const char* kProperties =
    "CheckBox1.Checked; ;Left;Unknown.Text;Edit1.Nothing; edit1 . TEXT ;WindowState";

class IniPropStorageTest : public testing::Test {
protected:
    // Writes the given lines under the section header, restores, and returns the whole map so a
    // test picks the key it wants.
    std::map<std::string, std::string> Restore(const std::string& section) {
        dir.Write("tool.ini", "[TApplication.Form1]\n" + section);
        storage.Restore(
            window, [&] { window.events.push_back("restoring"); },
            [&] { window.events.push_back("restored"); });
        return window.values;
    }

    TempDir dir;
    FakeWindow window;
    // Declared after dir, since members are built in declaration order and its path comes from
    // dir.
    IniPropStorage storage{dir / "tool.ini", kProperties};
};

}  // namespace

TEST(IniPropStorageNamesTest, PlacesTheFileBesideTheProgram) {
    // An extension is swapped for .ini, or .ini is added when there is none; the dot in "v1.2"
    // belongs to a folder, so it is not taken as an extension.
    EXPECT_EQ(IniPropStorage::FileNameFor(R"(D:\apps\tool.exe)"), R"(D:\apps\tool.ini)");
    EXPECT_EQ(IniPropStorage::FileNameFor("/usr/bin/korvinta"), "/usr/bin/korvinta.ini");
    EXPECT_EQ(IniPropStorage::FileNameFor("/opt/v1.2/korvinta"), "/opt/v1.2/korvinta.ini");
    using Items = std::vector<std::pair<std::string, std::string>>;
    // ParseItems drops the empty item, trims spaces around both parts and gives a bare property
    // the component Form1. It keeps unknown names and their case, leaving lookup for later.
    EXPECT_EQ(IniPropStorage::ParseItems(kProperties), (Items{{"CheckBox1", "Checked"},
                                                              {"Form1", "Left"},
                                                              {"Unknown", "Text"},
                                                              {"Edit1", "Nothing"},
                                                              {"edit1", "TEXT"},
                                                              {"Form1", "WindowState"}}));
}

TEST_F(IniPropStorageTest, ConvertsEachValueByItsForm) {
    struct Case {
        std::string line, key, value;
    };
    // A check box gives 1 for a nonzero number and 0 for an empty value, a word or 256. A number
    // out of 32-bit range, such as 2147483648, gives 0. An identifier matches its choices ignoring
    // case and otherwise ends as wsNormal. A text loses one pair of quotes of either kind, plus
    // the tab, space and control byte around ",". Keys match ignoring case and surrounding spaces.
    const Case cases[] = {
        {"CheckBox1_Checked=", "CheckBox1_Checked", "0"},
        {"CheckBox1_Checked=yes", "CheckBox1_Checked", "0"},
        {"CheckBox1_Checked=2", "CheckBox1_Checked", "1"},
        {"CheckBox1_Checked=256", "CheckBox1_Checked", "0"},
        {"checkbox1_checked = 0 ", "CheckBox1_Checked", "0"},
        {"Form1_Left=", "Form1_Left", "0"},
        {"Form1_Left=-20", "Form1_Left", "-20"},
        {"Form1_Left=2147483648", "Form1_Left", "0"},
        {"Form1_WindowState=WSMAXIMIZED", "Form1_WindowState", "wsMaximized"},
        {"Form1_WindowState=big", "Form1_WindowState", "wsNormal"},
        {"Form1_WindowState=", "Form1_WindowState", "wsNormal"},
        {"Edit1_Text=", "Edit1_Text", ""},
        {"Edit1_Text=\"';'\"", "Edit1_Text", "';'"},
        {"Edit1_Text=';'", "Edit1_Text", ";"},
        {"Edit1_Text=\t, \x01", "Edit1_Text", ","},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, since an earlier case changes values and the whole map is
        // returned.
        window = FakeWindow();
        EXPECT_EQ(Restore(c.line + "\n")[c.key], c.value) << c.line;
    }
}

TEST_F(IniPropStorageTest, AppliesValuesInListOrderBetweenTheTwoEvents) {
    // The file lists keys in an order unlike kProperties, and -13 makes the Form1_Left setter
    // throw.
    Restore("Form1_WindowState=wsMaximized\nEdit1_Text=,\nForm1_Left=-13\nCheckBox1_Checked=0\n");
    // Events follow the list order, not the file's, and Form1_Left is absent because its setter
    // threw before recording.
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"restoring", "CheckBox1_Checked", "Edit1_Text",
                                        "Form1_WindowState", "restored"}));
    EXPECT_EQ(window.values["Form1_Left"], "345");  // its assignment failed; the others still came
}

TEST_F(IniPropStorageTest, AMissingFileRestoresNothingButStillEndsTheStep) {
    // Without tool.ini nothing is set, yet both callbacks still run.
    storage.Restore(
        window, [&] { window.events.push_back("restoring"); },
        [&] { window.events.push_back("restored"); });
    EXPECT_EQ(window.events, (std::vector<std::string>{"restoring", "restored"}));
}

TEST_F(IniPropStorageTest, AFileThatCannotBeReadRestoresAndSavesNothing) {
    // A directory at the file's path makes the file unreadable.
    std::filesystem::create_directory(dir.Path() / "tool.ini");
    const std::string message = "Unable to open file \"" + (dir / "tool.ini") + "\"";
    try {
        // The error is raised before the first callback, so no event is recorded and the window is
        // untouched.
        storage.Restore(
            window, [&] { window.events.push_back("restoring"); }, [] {});
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.what(), message);
    }
    EXPECT_TRUE(window.events.empty());
    // Save on the same path throws as well.
    EXPECT_THROW(storage.Save(window), EngineError);
}

TEST_F(IniPropStorageTest, SavesIntoTheFileKeepingWhatElseItHolds) {
    // The file has a byte order mark, a comment, another section, a key spelled in lower case and
    // a key the list does not know.
    dir.Write("tool.ini",
              "\xEF\xBB\xBF; settings\n[Tool]\nx=1\n\n[TApplication.Form1]\nform1_left=1\n"
              "Extra=yes\n");
    // Spaces around the text are dropped on saving, so it is written as ",".
    window.values["Edit1_Text"] = " , ";
    storage.Save(window);
    // Everything else stays; form1_left keeps its spelling and gets 345, and the three keys not
    // yet present follow at the end of the section in list order.
    EXPECT_EQ(
        TempDir::Read(dir / "tool.ini"),
        "\xEF\xBB\xBF; settings\r\n[Tool]\r\nx=1\r\n\r\n[TApplication.Form1]\r\nform1_left=345\r\n"
        "Extra=yes\r\nCheckBox1_Checked=1\r\nEdit1_Text=,\r\nForm1_WindowState=wsNormal\r\n");
}

TEST_F(IniPropStorageTest, ANewFileHoldsTheSectionAndEveryKeyInListOrder) {
    // Folders missing on the way are created.
    IniPropStorage nested(dir / "new/folder/tool.ini", kProperties);
    nested.Save(window);
    EXPECT_EQ(TempDir::Read(dir / "new/folder/tool.ini"),
              "[TApplication.Form1]\r\nCheckBox1_Checked=1\r\nForm1_Left=345\r\nEdit1_Text=;\r\n"
              "Form1_WindowState=wsNormal\r\n");
}

TEST_F(IniPropStorageTest, AFileThatCannotBeWrittenIsLeftAloneSilently) {
    // Write returns the path of a regular file, so tool.ini would sit under a file and cannot be
    // made; Save gives up without throwing and leaves that file empty.
    IniPropStorage blocked(dir.Write("file", "") + "/tool.ini", kProperties);
    EXPECT_NO_THROW(blocked.Save(window));
    EXPECT_EQ(TempDir::Read(dir / "file"), "");
}

TEST_F(IniPropStorageTest, AValueWithALineBreakIsNotStored) {
    // A line break in the value could start a new line in the file, so Save keeps the old "," and
    // still writes the other keys.
    for (const char* value : {"a\r\nForm1_Left=1", "a\nb", "a\rb"}) {
        dir.Write("tool.ini", "[TApplication.Form1]\nEdit1_Text=,\n");
        window.values["Edit1_Text"] = value;
        storage.Save(window);
        EXPECT_EQ(
            TempDir::Read(dir / "tool.ini"),
            "[TApplication.Form1]\r\nEdit1_Text=,\r\nCheckBox1_Checked=1\r\nForm1_Left=345\r\n"
            "Form1_WindowState=wsNormal\r\n")
            << value;
    }
}

#ifndef _WIN32
// Folder permissions and user ids as POSIX systems have them.
TEST_F(IniPropStorageTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
    // The folder is made read-only while tool.ini in it stays writable, so the file can only be
    // written where it is.
    const std::filesystem::path folder = dir.Path() / "installed";
    std::filesystem::create_directory(folder);
    const std::string path = dir.Write("installed/tool.ini", "[TApplication.Form1]\n");
    using std::filesystem::perms;
    // The test folder loses write for group and others but keeps read and search for everyone, so
    // the other user id can still reach the file.
    std::filesystem::permissions(dir.Path(),
                                 perms::all & ~perms::group_write & ~perms::others_write);
    std::filesystem::permissions(
        folder, perms::all & ~perms::owner_write & ~perms::group_write & ~perms::others_write);
    // The file drops only its execute bits and stays writable by every user.
    std::filesystem::permissions(
        path, perms::all & ~perms::owner_exec & ~perms::group_exec & ~perms::others_exec);
    // Permissions hold for root only under another user id.
    const bool root = geteuid() == 0;
    // Root ignores these permissions, so the test switches to user id 65534 and skips if it
    // cannot.
    if (root && seteuid(65534) != 0) GTEST_SKIP() << "cannot take another user id";
    IniPropStorage(path, kProperties).Save(window);
    if (root) {
        // Takes root back before any check so the rest of the run keeps its rights.
        ASSERT_EQ(seteuid(0), 0);
    }
    // Gives the folder write again so it can be removed afterwards.
    std::filesystem::permissions(folder, perms::owner_all);
    EXPECT_EQ(TempDir::Read(path),
              "[TApplication.Form1]\r\nCheckBox1_Checked=1\r\nForm1_Left=345\r\nEdit1_Text=;\r\n"
              "Form1_WindowState=wsNormal\r\n");
}
#endif

TEST(IniPropStorageLocationTest, BesideTheProgramWhenItsFolderIsWritableElseInTheConfigFolder) {
    TempDir dir;
    // With a config folder given, the file goes beside the program when that folder can be
    // written. Under dir/file the folder cannot exist, so the config folder gets korvinta.ini.
    // Deciding leaves nothing behind, so dir holds only file.
    const std::string config = dir / "config/Korvinta";
    EXPECT_EQ(IniPropStorage::FileNameFor(dir / "korvinta", config), dir / "korvinta.ini");
    // A folder that cannot be written: a path under a regular file.
    dir.Write("file", "");
    EXPECT_EQ(IniPropStorage::FileNameFor(dir / "file/korvinta", config), config + "/korvinta.ini");
    // Choosing leaves nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// An installed copy keeps to the user's folder even where it could write beside itself (as root).
TEST(IniPropStorageLocationTest, AnInstalledCopyAlwaysInTheConfigFolder) {
    // Only the first case, with the program in usr/bin and a launcher named after it in
    // usr/share/applications of the same usr, counts as installed. The others change the
    // launcher's name or the program's folder, or drop the usr root.
    struct Case {
        const char* program;
        const char* launcher;
        bool installed;
    };
    for (const Case& c :
         {Case{"usr/bin/korvinta", "usr/share/applications/korvinta.desktop", true},
          Case{"usr/bin/korvinta", "usr/share/applications/other.desktop", false},
          Case{"usr/tools/korvinta", "usr/share/applications/korvinta.desktop", false},
          Case{"portable/korvinta", "share/applications/korvinta.desktop", false}}) {
        // Names the program in any failure, since all four cases share one test.
        SCOPED_TRACE(c.program);
        TempDir dir;
        const std::string config = dir / "config/Korvinta";
        dir.Write(c.program, "");
        dir.Write(c.launcher, "");
        // Where a copy that is not installed keeps its settings, since its own folder is writable.
        const std::string beside = dir / (std::string(c.program) + ".ini");
        EXPECT_EQ(IniPropStorage::FileNameFor(dir / c.program, config),
                  c.installed ? config + "/korvinta.ini" : beside);
    }
}
