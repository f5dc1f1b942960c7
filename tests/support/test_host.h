// The one fake host of the tests and the fuzz targets: a fresh program
// folder of its own, a fixed clock and settings, and a record of the
// messages shown and programs started. It needs no test framework.
#pragma once

#include "platform/host.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace geninst::testing {

// A path held in UTF-8, as the program holds its paths, for the standard
// library's files (which on Windows would read its bytes in another code page).
inline std::filesystem::path Utf8Path(const std::string& path) {
    return std::u8string(path.begin(), path.end());
}

// A device on which every write fails as on a full disk, with the system's
// number 28; Windows has none.
#ifdef _WIN32
inline const char* const FullDevice = nullptr;
#else
inline const char* const FullDevice = "/dev/full";
#endif

// A path as the plot commands write it: every backslash a forward slash.
inline std::string WithForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Where a temporary folder is made: in the system's temporary folder, or in
// memory (/dev/shm, where the system has it) for runs that write files at
// every step, as the fuzz targets do.
enum class TFolderPlace { Temporary, Memory };

// A new empty folder, removed with everything in it when the object goes.
class TTempFolder {
public:
    explicit TTempFolder(TFolderPlace place = TFolderPlace::Temporary);
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // Ends with PathSeparator.
    const std::string& Path() const { return Path_; }

private:
    std::string Path_;
};

struct TStartedProgram {
    std::string Program;
    std::string Parameter;
    std::string WorkingFolder;
};

class TTestHost : public THost {
public:
    // A program folder with Data/, Solution/ and tmp/ in it.
    explicit TTestHost(TFolderPlace place = TFolderPlace::Temporary);

    std::string ProgramFolder() const override { return Folder_.Path(); }
    TLocalDateTime Now() const override { return Moment; }
    const TRegionalSettings& RegionalSettings() const override { return Settings; }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override {
        Started.push_back({program, parameter, workingFolder});
        return true;
    }

    // Paths below the program folder; `relative` separates its folders by
    // "/", which becomes the system's PathSeparator.
    std::string PathOf(std::string relative) const;
    void WriteFile(const std::string& relative, std::string_view bytes) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Removes the file where there is one.
    void RemoveFile(const std::string& relative) const;

    TLocalDateTime Moment{2006, 12, 20, 14, 30, 0};
    TRegionalSettings Settings{'.', '/', "dd/mm/yyyy"};
    std::vector<std::string> Messages;
    std::vector<TStartedProgram> Started;

private:
    TTempFolder Folder_;
};

// The number of file descriptors this process holds open.
int OpenDescriptorCount();

} // namespace geninst::testing
