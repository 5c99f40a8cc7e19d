#include "json_text.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <exception>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rivanta::jsontext {

namespace {

// Length of the UTF-8 sequence at `p` when it is valid (no overlong forms, no surrogates, at most
// U+10FFFF), else 0. `p` points at a byte of 0x80 or more.
int utf8Length(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if (c == 0xE0 && p[1] < 0xA0)
            return 0;
        if (c == 0xED && p[1] >= 0xA0)
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if (c == 0xF0 && p[1] < 0x90)
            return 0;
        if (c == 0xF4 && p[1] >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A string as the writer escapes it; `p` is at the opening quote. Returns the end or null.
const char *canonicalString(const char *p, const char *end)
{
    ++p;
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"')
            return p + 1;
        if (c < 0x20)
            return nullptr;
        if (c < 0x80 && c != '\\') {
            ++p;
            continue;
        }
        if (c == '\\') {
            if (p + 1 >= end)
                return nullptr;
            switch (p[1]) {
            case '"':
            case '\\':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                p += 2;
                continue;
            case 'u': {
                // Only control characters without a short form are written as \u00xx.
                if (p + 6 > end || p[2] != '0' || p[3] != '0' || !isLowerHex(p[4]) || !isLowerHex(p[5]))
                    return nullptr;
                const int value = hexValue(p[4]) * 16 + hexValue(p[5]);
                if (value >= 0x20 || value == 0x08 || value == 0x09 || value == 0x0A || value == 0x0C || value == 0x0D)
                    return nullptr;
                p += 6;
                continue;
            }
            default:
                return nullptr;
            }
        }
        const int length =
            utf8Length(reinterpret_cast<const unsigned char *>(p), reinterpret_cast<const unsigned char *>(end));
        if (!length)
            return nullptr;
        p += length;
    }
    return nullptr;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char *canonicalNumber(const char *p, const char *end)
{
    const char *start = p;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (p >= end || !isDigit(*p))
        return nullptr;
    const char *digits = p;
    if (*p == '0')
        ++p;
    else
        while (p < end && isDigit(*p))
            ++p;
    if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) {
        // A real: written back the way the writer prints it, or it is not in its form.
        const char *q = p;
        while (q < end && (isDigit(*q) || *q == '.' || *q == 'e' || *q == 'E' || *q == '+' || *q == '-'))
            ++q;
        const std::string_view text(start, std::size_t(q - start));
        const Json value = readJson(text);
        if (!value.is_number_float() || compactJson(value) != text)
            return nullptr;
        return q;
    }
    if (negative) {
        if (*digits == '0')
            return nullptr;  // -0 reads as 0
        std::int64_t value;
        const auto result = std::from_chars(start, p, value);
        return result.ec == std::errc() && result.ptr == p ? p : nullptr;
    }
    std::uint64_t value;
    const auto result = std::from_chars(digits, p, value);
    return result.ec == std::errc() && result.ptr == p ? p : nullptr;
}

const char *canonicalValue(const char *p, const char *end, int depth);

const char *canonicalObject(const char *p, const char *end, int depth)
{
    ++p;
    if (p < end && *p == '}')
        return p + 1;
    KeyIndex keys;
    while (p < end) {
        if (*p != '"')
            return nullptr;
        const char *keyEnd = canonicalString(p, end);
        if (!keyEnd)
            return nullptr;
        // A repeated key reads as one member: not the form it would be written in.
        if (keys.find(std::string_view(p, std::size_t(keyEnd - p)), 0))
            return nullptr;
        p = keyEnd;
        if (p >= end || *p != ':')
            return nullptr;
        p = canonicalValue(p + 1, end, depth);
        if (!p || p >= end)
            return nullptr;
        if (*p == '}')
            return p + 1;
        if (*p != ',')
            return nullptr;
        ++p;
    }
    return nullptr;
}

const char *canonicalArray(const char *p, const char *end, int depth)
{
    ++p;
    if (p < end && *p == ']')
        return p + 1;
    while (p < end) {
        p = canonicalValue(p, end, depth);
        if (!p || p >= end)
            return nullptr;
        if (*p == ']')
            return p + 1;
        if (*p != ',')
            return nullptr;
        ++p;
    }
    return nullptr;
}

bool literalAt(const char *p, const char *end, std::string_view word)
{
    return std::size_t(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
}

const char *canonicalValue(const char *p, const char *end, int depth)
{
    if (p >= end || depth > 256)
        return nullptr;
    switch (*p) {
    case '{':
        return canonicalObject(p, end, depth + 1);
    case '[':
        return canonicalArray(p, end, depth + 1);
    case '"':
        return canonicalString(p, end);
    case 't':
        return literalAt(p, end, "true") ? p + 4 : nullptr;
    case 'f':
        return literalAt(p, end, "false") ? p + 5 : nullptr;
    case 'n':
        return literalAt(p, end, "null") ? p + 4 : nullptr;
    default:
        return canonicalNumber(p, end);
    }
}

// The end of the string whose opening quote is at `p`, escapes followed but not checked.
const char *skipString(const char *p, const char *end)
{
    ++p;
    while (p < end) {
        const char *stop = static_cast<const char *>(std::memchr(p, '"', std::size_t(end - p)));
        if (!stop)
            return nullptr;
        // Count the backslashes before the quote: an odd number escapes it.
        const char *b = stop;
        while (b > p && b[-1] == '\\')
            --b;
        if ((stop - b) % 2 == 0)
            return stop + 1;
        p = stop + 1;
    }
    return nullptr;
}

}  // namespace

const char *canonicalEnd(const char *begin, const char *end)
{
    return canonicalValue(begin, end, 0);
}

const char *skipValue(const char *p, const char *end)
{
    int depth = 0;
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            p = skipString(p, end);
            if (!p)
                return nullptr;
        } else if (c == '{' || c == '[') {
            ++depth;
            ++p;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return p;
            --depth;
            ++p;
        } else if (depth == 0 && (c == ',' || c == ':')) {
            return p;
        } else {
            ++p;
        }
        if (depth == 0 && (c == '"' || c == '}' || c == ']'))
            return p;
    }
    return depth == 0 ? p : nullptr;
}

void forEachMember(std::string_view object, const std::function<bool(std::string_view, std::string_view)> &visit)
{
    const char *p = object.data() + 1;
    const char *end = object.data() + object.size() - 1;
    while (p < end) {
        const char *keyEnd = skipString(p, end);
        const char *valueEnd = skipValue(keyEnd + 1, end);
        if (!visit(std::string_view(p + 1, std::size_t(keyEnd - p - 2)),
                   std::string_view(keyEnd + 1, std::size_t(valueEnd - keyEnd - 1))))
            return;
        p = valueEnd + 1;
    }
}

void forEachElement(std::string_view array, const std::function<void(std::string_view)> &visit)
{
    const char *p = array.data() + 1;
    const char *end = array.data() + array.size() - 1;
    while (p < end) {
        const char *valueEnd = skipValue(p, end);
        visit(std::string_view(p, std::size_t(valueEnd - p)));
        p = valueEnd + 1;
    }
}

std::string_view member(std::string_view object, std::string_view key)
{
    std::string_view found;
    forEachMember(object, [&](std::string_view name, std::string_view value) {
        if (name != key)
            return true;
        found = value;
        return false;
    });
    return found;
}

Json toJson(std::string_view value)
{
    if (value.empty())
        return Json();
    const char first = value.front();
    if (first == '"' && value.find('\\') == std::string_view::npos)
        return Json(std::string(value.substr(1, value.size() - 2)));
    if (isDigit(first) && value.find_first_of(".eE") == std::string_view::npos) {
        std::uint64_t number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        return Json(number);
    }
    if (value == "null")
        return Json();
    return readJson(value);
}

void appendEscaped(std::string &out, std::string_view text)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const char *run = p;
        while (p < end && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\')
            ++p;
        out.append(run, std::size_t(p - run));
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        }
    }
}

bool isValidUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = utf8Length(p, end);
        if (!length)
            return false;
        p += length;
    }
    return true;
}

bool unescape(std::string_view escaped, std::string &out)
{
    std::string quoted;
    quoted.reserve(escaped.size() + 2);
    quoted += '"';
    quoted.append(escaped);
    quoted += '"';
    return unescapeString(quoted.data(), quoted.data() + quoted.size(), out) == quoted.data() + quoted.size();
}

namespace {

// Reads the inside of a string from `p` into `out`, up to its closing quote (the byte after it is
// returned and `closed` set) or up to `stop` (returned), whichever comes first; null when the text
// is not valid or uses \u. `stop` must be a place the reader lands on: see safeSplit.
const char *unescapeRun(const char *p, const char *stop, const char *end, std::string &out, bool &closed)
{
    closed = false;
    const char *limit = stop ? stop : end;
    const char *run = p;
    while (p < limit) {
        const auto c = static_cast<unsigned char>(*p);
        // Plain bytes, letters of any script included, are copied a run at a time.
        if (c >= 0x20 && c < 0x80 && c != '\\' && c != '"') {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            const int length =
                utf8Length(reinterpret_cast<const unsigned char *>(p), reinterpret_cast<const unsigned char *>(end));
            if (!length)
                return nullptr;
            p += length;
            continue;
        }
        if (c == '\\' && p + 1 < end && (p[1] == '"' || p[1] == '\\' || p[1] == '/')) {
            // The escaped byte stands for itself: it begins the next run, so the most common
            // escapes cost one copy for the run before them and nothing of their own.
            out.append(run, std::size_t(p - run));
            run = p + 1;
            p += 2;
            continue;
        }
        out.append(run, std::size_t(p - run));
        if (c == '"') {
            closed = true;
            return p + 1;
        }
        if (c < 0x20 || p + 1 >= end)
            return nullptr;
        switch (p[1]) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return nullptr;  // \u and anything else: the full reader decides
        }
        p += 2;
        run = p;
    }
    if (p != stop)
        return nullptr;
    out.append(run, std::size_t(p - run));
    return p;
}

// The first place at or after `at` that follows an ASCII byte other than a backslash: a reader
// going through the string from its start lands there exactly, whatever escapes and letters come
// before, and a reader may start there.
const char *safeSplit(const char *at, const char *end)
{
    while (at < end && (static_cast<unsigned char>(at[-1]) >= 0x80 || at[-1] == '\\'))
        ++at;
    return at;
}

}  // namespace

std::size_t helperThreads()
{
    // Eight readers take ten years of stays well inside a frame; each more would cost a heap of its own.
    static const std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8) - 1;
    return count;
}

std::vector<std::exception_ptr> readSideBySide(std::size_t count, const std::function<void(std::size_t)> &part,
                                               const std::function<void()> &own)
{
    std::vector<std::exception_ptr> failed(count);
    auto guarded = [&part, &failed](std::size_t i) {
        try {
            part(i);
        } catch (...) {
            failed[i] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i)
            workers.emplace_back(guarded, i);
    } catch (const std::system_error &) {
        // No more threads to be had: the parts without one are read below, in turn.
    }
    auto joinAll = [&workers] {
        for (std::thread &worker : workers)
            worker.join();
    };
    try {
        own();
    } catch (...) {
        joinAll();
        throw;
    }
    for (std::size_t i = workers.size(); i < count; ++i)
        guarded(i);
    joinAll();
    return failed;
}

void releasePages([[maybe_unused]] const char *from, [[maybe_unused]] const char *to)
{
#ifdef __linux__
    static const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#endif
}

const char *unescapeStringParts(const char *begin, const char *end, std::vector<std::string> &parts,
                                const ReadStretch &read)
{
    constexpr std::ptrdiff_t kStretch = 1 << 20;
    // Below this a thread of its own costs more than it saves.
    constexpr std::ptrdiff_t kPartAtLeast = 2 << 20;
    parts.clear();
    if (begin >= end || *begin != '"')
        return nullptr;
    auto stretch = [&](const char *p, const char *stop, std::string &into, bool &closed) {
        const char *q = unescapeRun(p, stop, end, into, closed);
        if (q && read)
            read(p, q);
        return q;
    };
    // From `p` to `until` (a safe split, or the end) a stretch at a time.
    auto readOn = [&](const char *p, const char *until, std::string &into, bool &closed,
                      const std::atomic<bool> *cancelled) {
        closed = false;
        while (p && !closed && p != until && !(cancelled && cancelled->load(std::memory_order_relaxed))) {
            const char *stop = safeSplit(std::min(p + kStretch, until), end);
            p = stretch(p, stop < end ? stop : nullptr, into, closed);
        }
        return p;
    };
    std::string &first = parts.emplace_back();
    // The untouched room of a part costs no memory; a short string gives it back.
    // (Through `parts`: more parts may have moved the first.)
    auto fitted = [&parts](const char *q) {
        if (parts.front().size() < parts.front().capacity() / 2)
            parts.front().shrink_to_fit();
        return q;
    };
    bool closed = false;
    const char *p = begin + 1;
    // A first stretch alone: most strings end in it, and none of those is worth a thread.
    first.reserve(std::size_t(std::min(end - p, kStretch)));
    if (end - p > kStretch) {
        p = stretch(p, safeSplit(p + kStretch, end), first, closed);
        if (!p || closed)
            return fitted(p);
    }
    const std::size_t count = std::min<std::size_t>(std::size_t((end - p) / kPartAtLeast), helperThreads() + 1);
    if (count < 2) {
        first.reserve(first.size() + std::size_t(end - p));
        p = readOn(p, end, first, closed, nullptr);
        return fitted(closed ? p : nullptr);
    }
    // Each later part goes to a thread of its own. A part is used only when the reading before it
    // arrives exactly at its start; otherwise the string ended earlier, and the threads after,
    // told so, stop at their next stretch.
    struct Part {
        const char *from = nullptr, *until = nullptr, *end = nullptr;
        bool closed = false;
        std::string text;
    };
    std::vector<Part> rest(count - 1);
    const char *at = p;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        rest[i].from = at =
            safeSplit(std::max(at, p + std::ptrdiff_t(i + 1) * ((end - p) / std::ptrdiff_t(count))), end);
        if (i)
            rest[i - 1].until = at;
    }
    rest.back().until = end;
    first.reserve(first.size() + std::size_t(rest.front().from - p));
    std::atomic<bool> cancelled{false};
    const std::vector<std::exception_ptr> failed = readSideBySide(
        rest.size(),
        [&rest, &readOn, &cancelled](std::size_t i) {
            Part &part = rest[i];
            part.text.reserve(std::size_t(part.until - part.from));
            part.end = readOn(part.from, part.until, part.text, part.closed, &cancelled);
        },
        [&] {
            try {
                p = readOn(p, rest.front().from, first, closed, nullptr);
            } catch (...) {
                cancelled = true;
                throw;
            }
            if (!p || closed)
                cancelled = true;
        });
    // From each part's start on the reader goes as that part's reading went.
    for (std::size_t i = 0; p && !closed && i < rest.size(); ++i) {
        Part &part = rest[i];
        if (failed[i])
            std::rethrow_exception(failed[i]);
        if (!part.end)
            return nullptr;
        // A part of a few bytes (the string ended just past a split) goes with the one before.
        constexpr std::size_t kPartOfItsOwn = 64 << 10;
        if (part.text.size() < kPartOfItsOwn)
            parts.back().append(part.text);
        else
            parts.push_back(std::move(part.text));
        p = part.end;
        closed = part.closed;
    }
    return fitted(p && closed ? p : nullptr);
}

const char *unescapeString(const char *begin, const char *end, std::string &out, const ReadStretch &read)
{
    std::vector<std::string> parts;
    const char *p = unescapeStringParts(begin, end, parts, read);
    if (!p)
        return nullptr;
    for (std::string &part : parts) {
        if (out.empty() && part.size() >= out.capacity())
            out = std::move(part);
        else
            out.append(part);
        std::string().swap(part);
    }
    return p;
}

}  // namespace rivanta::jsontext
