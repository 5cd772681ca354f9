#include "core/json/jsonlist.h"

#include "core/json/simdjsonvalue.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tolvanex::json {

namespace {

constexpr size_t minimumPieceSize = 256 * 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAllBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isBlank);
}

} // namespace

std::vector<std::string_view> listPieces(std::string_view text, size_t open, size_t step) {
    std::vector<std::string_view> result;
    size_t start = open + 1;
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Strings are most of the text: jump to the quote that ends this one, which is the first
            // one after an even number of backslashes.
            size_t end = i;
            for (;;) {
                end = text.find('"', end + 1);
                if (end == std::string_view::npos)
                    return {};
                size_t backslashes = 0;
                while (text[end - 1 - backslashes] == '\\')
                    ++backslashes;
                if (backslashes % 2 == 0)
                    break;
            }
            i = end;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0) {
                // Mismatched brackets inside a piece make that piece fail; only the closing one is
                // never parsed, so it is checked here.
                if (c != ']' || !isAllBlank(text.substr(i + 1)))
                    return {};
                result.push_back(text.substr(start, i - start));
                return result;
            }
        } else if (c == ',' && depth == 1 && i - start >= step) {
            result.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return {};
}

Json parseList(std::string_view text, unsigned maxThreads) {
    const size_t open = text.find_first_not_of(" \t\n\r");
    unsigned threads = maxThreads ? maxThreads : std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<size_t>(threads, text.size() / minimumPieceSize));
    if (threads < 2 || open == std::string_view::npos || text[open] != '[')
        return parse(text);

    const std::vector<std::string_view> ranges = listPieces(text, open, text.size() / threads + 1);
    // An empty piece would hide a stray comma ("[1,]"), which parse() must report.
    if (ranges.size() < 2 ||
        std::any_of(ranges.begin(), ranges.end(), [](std::string_view r) { return isAllBlank(r); }))
        return parse(text);

    std::vector<Json> parsed(ranges.size());
    std::vector<char> failed(ranges.size(), 0);
    std::vector<std::thread> workers;
    for (size_t k = 0; k < ranges.size(); ++k) {
        workers.emplace_back([&, k] {
            try {
                std::string piece;
                piece.reserve(ranges[k].size() + 2);
                piece.push_back('[');
                piece.append(ranges[k]);
                piece.push_back(']');
                parsed[k] = parse(piece);
            } catch (...) {
                failed[k] = 1;
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return parse(text); // reports the error exactly as a whole parse does

    Json list = Json::array();
    auto& elements = list.get_ref<Json::array_t&>();
    size_t total = 0;
    for (const Json& p : parsed)
        total += p.size();
    elements.reserve(total);
    for (Json& p : parsed) {
        for (Json& element : p.get_ref<Json::array_t&>())
            elements.push_back(std::move(element));
    }
    return list;
}

} // namespace tolvanex::json
