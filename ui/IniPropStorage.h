#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvinta {

class IniDocument;
class SessionPropertyHost;
struct SessionProperty;

// Keeps the window's session properties in an ini file: restored once while the window is created,
// saved once when it closes.
class IniPropStorage {
public:
    static constexpr const char* kSection = "TApplication.Form1";

    // fileName: UTF-8 path of the settings file; sessionProperties: "CheckBox1.Checked;Height;...".
    IniPropStorage(std::string fileName, std::string sessionProperties);

    // Applies every stored value in list order, calling restoring before and restored after.
    // Throws EngineError when the file exists but cannot be read; then nothing is applied.
    void Restore(SessionPropertyHost& host, const std::function<void()>& restoring,
                 const std::function<void()>& restored) const;
    // Stores every value. Throws EngineError when an existing file cannot be read; a file that
    // cannot be written is left as it was, silently.
    void Save(SessionPropertyHost& host) const;

    // The program file's path with its extension replaced by ".ini".
    static std::string FileNameFor(const std::string& programPath);
    // That file beside the program when its folder can be written, or the file itself (a portable
    // copy); otherwise, and always for an installed copy (one in a bin folder beside
    // share/applications/korvinta.desktop), the same file name in configFolder, the user's
    // configuration folder.
    static std::string FileNameFor(const std::string& programPath, const std::string& configFolder);
    // "CheckBox1.Checked;Height" -> {"CheckBox1", "Checked"}, {"Form1", "Height"}.
    static std::vector<std::pair<std::string, std::string>> ParseItems(const std::string& text);

private:
    IniDocument ReadDocument() const;
    std::vector<SessionProperty> Properties(SessionPropertyHost& host) const;

    std::string fileName_;
    std::string sessionProperties_;
};

}  // namespace korvinta
