#pragma once

// Reading JSON text in the exact form this program writes (compact, keys in order, numbers and
// escapes as nlohmann writes them), so that stored text can be kept and written again unchanged.

#include "store/json.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rivanta::jsontext {

// The end of the value that starts `text`, when the value is in the writer's exact form: what
// compactJson(readJson(value)) gives back byte for byte. Nothing when it is in any other form, or
// is not JSON at all (the caller then reads it the slow way).
const char *canonicalEnd(const char *begin, const char *end);

inline bool isCanonical(std::string_view text)
{
    return canonicalEnd(text.data(), text.data() + text.size()) == text.data() + text.size();
}

// The members of an object in the writer's form, in order: key (without quotes, still escaped)
// and value text. Stops early when `visit` returns false.
void forEachMember(std::string_view object, const std::function<bool(std::string_view, std::string_view)> &visit);

// The elements of an array in the writer's form.
void forEachElement(std::string_view array, const std::function<void(std::string_view)> &visit);

// The value under `key` in an object in the writer's form, or an empty view.
std::string_view member(std::string_view object, std::string_view key);

// A value in the writer's form as JSON: strings without escapes and integers are read here, the
// rest through readJson.
Json toJson(std::string_view value);

// The end of any JSON value (strings and nesting followed, nothing else checked), or null.
const char *skipValue(const char *begin, const char *end);

// Appends `text` escaped as the inside of a JSON string, as nlohmann writes it.
void appendEscaped(std::string &out, std::string_view text);

// Whether `text` is valid UTF-8 (what a JSON reader accepts inside strings).
bool isValidUtf8(std::string_view text);

// Reads the inside of a JSON string (between its quotes) into `out`; false when it is not valid
// (bad escape, control character, invalid UTF-8) or uses \u (left to the full reader).
bool unescape(std::string_view escaped, std::string &out);

// The same for a string that starts at `begin` (its opening quote), in one pass that also finds
// its end: the byte after the closing quote, or null. A string of many megabytes has its latter
// parts read by threads of their own. `read`, when given, is told of each stretch of the source as it
// has been read (from any thread), so that a mapped file can let those pages go.
using ReadStretch = std::function<void(const char *from, const char *to)>;
const char *unescapeString(const char *begin, const char *end, std::string &out, const ReadStretch &read = {});
// The same, the string kept in the parts its threads read (one part for all but a long string),
// so that it is never copied whole; together they are what unescapeString reads.
const char *unescapeStringParts(const char *begin, const char *end, std::vector<std::string> &parts,
                                const ReadStretch &read = {});

// How many threads beside the caller's are worth starting to read one large text.
std::size_t helperThreads();

// Reads the parts of one text side by side: `part(i)` for each i below `count` on a thread of its
// own while the caller runs `own`, then waits for them all. What part i throws is returned at i,
// to be thrown only if that part's reading is used; what `own` throws is thrown once the others
// have ended. A part no thread can be had for is read here, after `own`.
std::vector<std::exception_ptr> readSideBySide(std::size_t count, const std::function<void(std::size_t)> &part,
                                               const std::function<void()> &own);

// Gives back to the system the whole pages within [from, to): for memory that is not read again,
// or a file mapping, whose pages come back from the file if it is.
void releasePages(const char *from, const char *to);

}  // namespace rivanta::jsontext
