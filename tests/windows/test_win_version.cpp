// The version resources of the programs of the zip, read back as Explorer
// reads them for the Details tab.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

using geninst::platform::Utf8Text;
using geninst::platform::WideText;

namespace {

// The texts of the resource's first language, by name; empty without one.
std::map<std::string, std::string> VersionTexts(const std::string& program) {
    const std::wstring path = WideText(program);
    DWORD ignored = 0;
    // Zero means that no version information could be found for the file; the caller then gets an
    // empty map, as on each later failure before the texts are read.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
    // VerQueryValueW points this into info, so it is not freed and info must outlive it. The value
    // is an array of language and code page pairs; the length check makes sure of the first, the
    // only one used.
    struct TTranslation {
        WORD Language;
        WORD CodePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof *translation)
        return {};
    wchar_t block[64];
    // The string table is named by the two numbers as four hex digits each: 0x0409 and 0x04b0 give
    // \StringFileInfo\040904b0\, 25 characters, well within the buffer.
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->Language,
             translation->CodePage);
    std::map<std::string, std::string> texts;
    for (const wchar_t* name :
         {L"ProductName", L"FileVersion", L"FileDescription", L"LegalCopyright"}) {
        wchar_t* value = nullptr;
        // A name that the table lacks, or whose value has length zero, is left out of the map, so
        // the map's size tells how many texts were found.
        if (VerQueryValueW(info.data(), (block + std::wstring(name)).c_str(),
                           reinterpret_cast<void**>(&value), &length) &&
            length > 0)
            texts[Utf8Text(name)] = Utf8Text(value);
    }
    return texts;
}

} // namespace

TEST(VersionResources, EveryProgramSaysWhatItIs) {
    const struct {
        std::string Program;
        std::string Description;
    } programs[] = {
        {GENINST_PROGRAM_FOLDER "/geninst.exe", "Geninst: instances on concentric circles"},
        {GENINST_PROGRAM_FOLDER "/geninst-cli.exe",
         "Geninst command line: instance files and plots"},
        {GENINST_PROGRAM_FOLDER "/gnuplot/bin/wgnuplot.exe", "Geninst gnuplot front end"},
    };
    for (const auto& p : programs) {
        const std::map<std::string, std::string> texts = VersionTexts(p.Program);
        EXPECT_EQ(texts.size(), 4u) << p.Program;
        // The count guard keeps at() from throwing on a missing text, which then fails as an empty
        // string while the remaining checks still run.
        EXPECT_EQ(texts.count("ProductName") ? texts.at("ProductName") : "", "Geninst");
        EXPECT_EQ(texts.count("FileVersion") ? texts.at("FileVersion") : "", GENINST_VERSION);
        EXPECT_EQ(texts.count("FileDescription") ? texts.at("FileDescription") : "", p.Description);
        EXPECT_EQ(texts.count("LegalCopyright") ? texts.at("LegalCopyright") : "",
                  "Copyright (c) 2026 the Geninst developers, MIT License");
    }
}
