/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, calling the Win32 converters twice:
 * first without a buffer to learn the length, then to fill a string of that length. Command-line
 * quoting and system error messages build on the same string types.
 */
#include "platform/text.h"

#include <windows.h>

namespace geninst::platform {

std::wstring WideText(const std::string& text) {
    // The converter fails on a length of 0, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// The caller keeps one pending string per stream, empty at first, and passes the pieces in order;
// at most three bytes wait in it.
std::wstring WideTextOfPiece(std::string& pending, std::string_view bytes) {
    std::string text = pending + std::string(bytes);
    // The first byte of the last character tells how many bytes it takes.
    std::size_t whole = text.size();
    for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) continue; // a byte inside a character
        const std::size_t length = (c & 0xE0) == 0xC0   ? 2
                                   : (c & 0xF0) == 0xE0 ? 3
                                   : (c & 0xF8) == 0xF0 ? 4
                                                        : 1;
        // After 'a' E2 82, the lead byte E2 is found at back 2 and needs 3 bytes, so whole becomes
        // 1: 'a' is converted and E2 82 wait for the next piece.
        if (length > back) whole = text.size() - back;
        break;
    }
    pending = text.substr(whole);
    text.resize(whole);
    return WideText(text);
}

std::string Utf8Text(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::string Utf8Text(const std::wstring& text) {
    return Utf8Text(text.data(), text.size());
}

// No value means that the text can't be converted in full; empty text gives an empty string
// instead.
std::optional<std::string> AnsiText(const std::wstring& text) {
    if (text.empty()) return std::string();
    // A system whose ANSI code page is UTF-8 has every character.
    if (GetACP() == CP_UTF8) return Utf8Text(text);
    const int size = static_cast<int>(text.size());
    BOOL lacking = FALSE;
    // Without the no-best-fit flag Windows may put in a similar letter and leave lacking unset.
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr,
                                          0, nullptr, &lacking);
    if (bytes == 0 || lacking) return std::nullopt;
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), bytes,
                        nullptr, &lacking);
    if (lacking) return std::nullopt;
    return ansi;
}

std::string FirstBeyondAnsi(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character beyond the first plane takes two UTF-16 units.
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size();
        const std::wstring character = text.substr(i, pair ? 2 : 1);
        if (!AnsiText(character)) return Utf8Text(character);
        // Steps over the pair's second unit, which is no character alone.
        i += pair ? 1 : 0;
    }
    return {};
}

// One argument as the C runtime's parser reads it back.
std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: one before a quote becomes three, while
        // those in C:\dir stay single.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows, so trailing backslashes are doubled or they would escape it.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::string SystemErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? Utf8Text(text, length) : "error " + std::to_string(error);
    // FormatMessageW allocated this buffer, so it is released only after the copy; on failure it
    // is still null, which LocalFree accepts.
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

} // namespace geninst::platform
