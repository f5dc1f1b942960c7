/*
 * Finds a gnuplot program on Windows and words the message for when there is none. FindGnuplot
 * tries the GENINST_GNUPLOT variable, then the installer's default folders, then PATH, and stops
 * at the first hit. Its result carries both the path found and the places tried, and NoGnuplotText
 * builds its message from the latter. ConsoleGnuplot works on a found path alone and does not look
 * at the disk.
 */
#include "platform/gnuplotsearch.h"

#include "platform/text.h"

#include <windows.h>

namespace geninst {

using platform::Utf8Text;
using platform::WideText;

namespace {

// A variable that is unset gives length 0, and one that does not fit gives the size it needs,
// which is not below the buffer's; both come back as the empty text.
std::wstring Variable(const wchar_t* name) {
    std::wstring value(32767, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// `name` in the folders of PATH, in their order.
std::wstring OnPath(const std::wstring& folders, const wchar_t* name) {
    if (folders.empty()) return {};
    std::wstring found(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = SearchPathW(folders.c_str(), name, nullptr,
                                         static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0) return {};
        // On success the length leaves out the closing zero; when the buffer is too small it
        // counts it. A path of 299 characters asks for 300, and the second round returns 299.
        if (length < found.size()) return found.substr(0, length);
        found.resize(length);
    }
}

} // namespace

TGnuplotSearch FindGnuplot() {
    TGnuplotSearch search;
    // The user's choice stands alone: another gnuplot would surprise.
    if (const std::wstring chosen = Variable(L"GENINST_GNUPLOT"); !chosen.empty()) {
        search.Chosen = Utf8Text(chosen);
        search.Looked.push_back("GENINST_GNUPLOT=" + search.Chosen);
        // A choice that is no file leaves Found empty, and the search still ends here.
        if (IsFile(chosen)) search.Found = search.Chosen;
        return search;
    }
    // Where gnuplot's installer puts it, for every user or for one.
    const struct {
        const wchar_t* Variable;
        const wchar_t* Below;
    } places[] = {{L"ProgramFiles", L"\\gnuplot\\bin\\wgnuplot.exe"},
                  {L"ProgramFiles(x86)", L"\\gnuplot\\bin\\wgnuplot.exe"},
                  {L"LOCALAPPDATA", L"\\Programs\\gnuplot\\bin\\wgnuplot.exe"}};
    for (const auto& place : places) {
        const std::wstring base = Variable(place.Variable);
        // Without a base the candidate would start at the root of the current drive.
        if (base.empty()) continue;
        const std::wstring candidate = base + place.Below;
        search.Looked.push_back(Utf8Text(candidate));
        if (IsFile(candidate)) {
            search.Found = Utf8Text(candidate);
            return search;
        }
    }
    search.Looked.push_back("wgnuplot.exe and gnuplot.exe on PATH");
    const std::wstring folders = Variable(L"PATH");
    // The name counts before the folder: wgnuplot.exe in the last folder of PATH wins over
    // gnuplot.exe in the first.
    for (const wchar_t* name : {L"wgnuplot.exe", L"gnuplot.exe"})
        if (const std::wstring found = OnPath(folders, name); !found.empty()) {
            search.Found = Utf8Text(found);
            break;
        }
    return search;
}

// The name is compared without regard to ASCII case, so "C:\g\WGNUPLOT.EXE" gives
// "C:\g\gnuplot.exe"; a path with another name comes back unchanged.
std::string ConsoleGnuplot(const std::string& found) {
    const std::size_t name = found.find_last_of("\\/:") + 1; // 0 when it has no folder
    std::string lower = found.substr(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // gnuplot's window program draws into a window of its own; the console
    // one beside it only writes the files the script names.
    return lower == "wgnuplot.exe" ? found.substr(0, name) + "gnuplot.exe" : found;
}

// Meant for a search whose Found is empty, since the text for a chosen path takes it that the path
// is a folder or missing.
std::string NoGnuplotText(const TGnuplotSearch& search) {
    if (!search.Chosen.empty())
        return "GENINST_GNUPLOT names " + search.Chosen + ", which " +
               (IsFolder(WideText(search.Chosen)) ? "is a folder, not a program"
                                                  : "does not exist") +
               ". Set it to the path of gnuplot's bin\\wgnuplot.exe, or remove it to use the "
               "gnuplot installed in its default place, C:\\Program Files\\gnuplot\\.";
    std::string text = "Geninst found no gnuplot to draw the plot. It looked for:\n";
    for (const std::string& place : search.Looked)
        text += "  " + place + "\n";
    return text + "\nInstall gnuplot 5 for Windows with its installer (from "
                  "http://www.gnuplot.info/download.html) into its default place, "
                  "C:\\Program Files\\gnuplot\\, and plot again. A gnuplot unpacked elsewhere: "
                  "set GENINST_GNUPLOT to the path of its bin\\wgnuplot.exe.";
}

} // namespace geninst
