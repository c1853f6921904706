// Reading the reference documents' markdown tables, for the tests that hold them against the code.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace doctables {

using Row = std::vector<std::string>;

inline std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, end - start)));
        if (end == std::string::npos) return parts;
        start = end + separator.size();
    }
}

inline uint32_t Number(const std::string& text) { return uint32_t(std::strtoul(text.c_str(), nullptr, 0)); }

// The lines of docs/<name>. The path comes from this file's; under Wine the Unix root is drive Z:.
inline std::vector<std::string> DocumentLines(const std::string& name) {
    std::string path = __FILE__;
    path = path.substr(0, path.rfind("tests/docs/")) + "docs/" + name;
    std::ifstream in(path);
    if (!in) in.open("Z:" + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The body rows of the first table after the line that starts with `after`.
inline std::vector<Row> TableAfter(const std::vector<std::string>& lines, const std::string& after) {
    std::vector<Row> rows;
    size_t i = 0;
    while (i < lines.size() && lines[i].rfind(after, 0) != 0) ++i;
    while (i < lines.size() && lines[i].rfind("|", 0) != 0) ++i;
    for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i) {
        Row cells = Split(lines[i].substr(1, lines[i].size() - 2), "|");
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace doctables
