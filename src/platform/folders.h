// The parts of a program folder: the folder as it is given (ending in
// PathSeparator), with the names of its parts put after it as they are, so
// that every path keeps the bytes of the folder given.
#pragma once

#include "platform/host.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace geninst::platform {

class TProgramFolder {
public:
    explicit TProgramFolder(std::string folder) : Folder_(std::move(folder)) {}

    const std::string& Path() const { return Folder_; }
    // Each ending in PathSeparator.
    std::string Data() const { return Folder_ + "Data" + PathSeparator; }
    std::string Solution() const { return Folder_ + "Solution" + PathSeparator; }
    std::string Tmp() const { return Folder_ + "tmp" + PathSeparator; }
    std::string Gnuplot() const { return Folder_ + "gnuplot" + PathSeparator; }
    // The folder of gnuplot's front end.
    std::string FrontEndFolder() const { return Gnuplot() + "bin" + PathSeparator; }
    // gnuplot's front end, which the plot commands start.
    std::string FrontEnd() const {
#ifdef _WIN32
        return FrontEndFolder() + "wgnuplot.exe";
#else
        return FrontEndFolder() + "wgnuplot";
#endif
    }

    // The folders at its top.
    static constexpr std::array<const char*, 4> TopFolderNames = {"Data", "Solution", "tmp",
                                                                  "gnuplot"};
    // Every folder a laid-out program folder holds, each before the folders
    // in it, and each without a separator at its end (as the system names a
    // folder that it makes, or says it cannot).
    std::vector<std::string> Folders() const {
        std::vector<std::string> folders;
        for (const char* name : TopFolderNames)
            folders.push_back(Folder_ + name);
        folders.push_back(Gnuplot() + "bin");
        return folders;
    }
    // The samples that a laid-out program folder starts with: the source
    // data of the instances and a solution to plot.
    std::array<std::string, 2> Samples() const {
        return {Data() + "Data_From_Fendru.txt", Solution() + "Solution.txt"};
    }

private:
    std::string Folder_;
};

// How a program folder is laid out, each step in the caller's own way: the
// per-user folder is made whole under a name of its own before it is given
// its name, while init fills in what a user's folder lacks and keeps the
// rest.
class TProgramFolderLayout {
public:
    virtual ~TProgramFolderLayout() = default;
    // Makes the folder `folder`.
    virtual void MakeFolder(const std::string& folder) = 0;
    // Lays down `to` as a copy of the sample `from`.
    virtual void CopySample(const std::string& from, const std::string& to) = 0;
    // Lays down the front end `to` as a link to the front end `from`.
    virtual void LinkFrontEnd(const std::string& from, const std::string& to) = 0;
    // Lays down the front end `to` as a copy of `from`, as a sample is.
    virtual void CopyFrontEnd(const std::string& from, const std::string& to) {
        CopySample(from, to);
    }
};

// Lays out the program folder `to` from the program folder `from`: its
// folders, the samples of `from` copied, and the front end of `from` linked
// to, or copied on Windows, where links need rights that users seldom have.
inline void LayOutProgramFolder(const TProgramFolder& from, const TProgramFolder& to,
                                TProgramFolderLayout& layout) {
    for (const std::string& folder : to.Folders())
        layout.MakeFolder(folder);
    const auto samples = from.Samples(), laid = to.Samples();
    for (std::size_t i = 0; i < samples.size(); ++i)
        layout.CopySample(samples[i], laid[i]);
#ifdef _WIN32
    layout.CopyFrontEnd(from.FrontEnd(), to.FrontEnd());
#else
    layout.LinkFrontEnd(from.FrontEnd(), to.FrontEnd());
#endif
}

} // namespace geninst::platform
