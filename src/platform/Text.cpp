/*
 * Text helpers for parsing and output: trimming on the six ASCII blank characters, strict
 * (WholeNumber) and lenient (Atoi) integer parsing, splitting on a single separator, printf-style
 * formatting into a std::string, and case-insensitive comparison. WholeNumber trims first and then
 * accepts only an optional sign and digits, while Atoi stops at the first non-digit and saturates.
 */
#include "platform/Text.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

namespace platform {

namespace {
// A fixed set rather than isspace, so the result does not depend on the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::optional<int> WholeNumber(const std::string& text) {
    const std::string t = Trim(text);
    const size_t from = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // Empty text, a lone sign, or any other character, including inner blanks, gives nullopt.
    if (t.size() == from || t.find_first_not_of("0123456789", from) != std::string::npos) return std::nullopt;
    long long n = 0;
    for (size_t i = from; i < t.size(); ++i) {
        n = n * 10 + (t[i] - '0');
        // The bound INT_MAX+1 lets INT_MIN through: "-2147483648" reaches 2147483648 and is
        // negated, while "2147483648" is refused by the check below. It also stops long digit runs
        // from overflowing long long.
        if (n > static_cast<long long>(INT_MAX) + 1) return std::nullopt;  // Atoi would saturate
    }
    if (t[0] == '-') n = -n;
    if (n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

int Atoi(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Example: "99999999999" gives INT_MAX and "-99999999999" gives INT_MIN; text with no
        // leading digits gives 0.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

std::string TrimLeft(const std::string& text) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    return text.substr(b);
}

std::string TrimRight(const std::string& text) {
    size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) --e;
    return text.substr(0, e);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    size_t pos = 0;
    for (;;) {
        // There is always at least one field: "" gives {""}, "a,,b" gives {"a","","b"}, and a
        // trailing separator adds an empty last field.
        size_t next = text.find(separator, pos);
        if (next == std::string::npos) {
            fields.push_back(text.substr(pos));
            break;
        }
        fields.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return fields;
}

std::string Field(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The length is measured on a copy because using a va_list consumes it. The n+1 bytes leave
    // room for the terminator vsnprintf writes, and the string is then cut back to n. A negative n
    // or empty output gives an empty string.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // The sizes must match before strcasecmp compares the letters case-insensitively.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string ToUpper(std::string text) {
    // The cast to unsigned char keeps negative char values out of toupper, where they are
    // undefined.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace platform
