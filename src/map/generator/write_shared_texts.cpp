// Writes the C++ source of builtInSharedTexts (map/built_in_drawing.h): drawShared's
// pieces for every numbering and labelling, each distinct text once, so that korvanth-map
// carries them instead of drawing them on every run. Run by the build, with the path of
// the file to write.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "map/svg_writer.h"

namespace korvanth {

namespace {

constexpr std::array<HexNumbering, 2> numberings{HexNumbering::Rows, HexNumbering::Columns};
constexpr std::array<HexLabels, 3> labellings{HexLabels::Numbers, HexLabels::Coordinates, HexLabels::Both};

// The texts written so far and the name of each, so that a piece many options share is
// written once.
struct TextTable {
    std::map<std::string, std::string> names;
    std::string definitions;
};

// A text as a C++ literal, a line of the text to a line of the source.
void appendLiteral(std::string& out, std::string_view text) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += "    \"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n\"";
            if (at + 1 < text.size())
                out += "\n    \"";
            else
                out += " \"";
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Closed after each such byte, so that no digit after it is read as its own.
            out += "\\x";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 15];
            out += "\" \"";
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
}

std::string nameOf(TextTable& table, const std::string& text) {
    const auto found = table.names.find(text);
    if (found != table.names.end()) return found->second;
    const std::string name = "text" + std::to_string(table.names.size());
    table.definitions += "constexpr std::string_view " + name + " =\n";
    appendLiteral(table.definitions, text);
    table.definitions += ";\n";
    table.names.emplace(text, name);
    return name;
}

void appendPieces(std::string& out, TextTable& table, const std::array<std::string, subsectorCount>& pieces) {
    out += "{{";
    for (const std::string& piece : pieces) out += nameOf(table, piece) + ", ";
    out += "}}, ";
}

std::string sourceText() {
    TextTable table;
    std::string rows;
    for (const HexNumbering numbering : numberings) {
        rows += "    {{\n";
        for (const HexLabels labels : labellings) {
            const SharedDrawing shared = drawShared({numbering, labels, PictureInk::Colour});
            rows += "        {";
            appendPieces(rows, table, shared.grids);
            appendPieces(rows, table, shared.labels);
            for (const std::string* piece :
                 {&shared.sea, &shared.frame, &shared.borders, &shared.styles, &shared.monoStyles,
                  &shared.ring, &shared.marks, &shared.monoMarks, &shared.legend, &shared.clips}) {
                rows += nameOf(table, *piece) + ", ";
            }
            rows += "},\n";
        }
        rows += "    }},\n";
    }
    return "// Made by src/map/generator/write_shared_texts.cpp when korvanth-map is built.\n"
           "#include \"map/built_in_drawing.h\"\n\nnamespace korvanth {\n\nnamespace {\n\n" +
           table.definitions +
           "\n// By numbering (rows, columns), then by labels (numbers, ccrr, both).\n"
           "constexpr std::array<std::array<SharedTexts, 3>, 2> sharedTable{{\n" +
           rows +
           "}};\n\n}  // namespace\n\n"
           "const SharedTexts& builtInSharedTexts(const DrawingOptions& options) {\n"
           "    const std::size_t numbering = options.numbering == HexNumbering::Rows ? 0 : 1;\n"
           "    const std::size_t labels = options.labels == HexLabels::Numbers       ? 0\n"
           "                               : options.labels == HexLabels::Coordinates ? 1\n"
           "                                                                          : 2;\n"
           "    return sharedTable[numbering][labels];\n"
           "}\n\n}  // namespace korvanth\n";
}

}  // namespace

}  // namespace korvanth

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_shared_texts FILE\n", stderr);
        return 2;
    }
    const std::string text = korvanth::sourceText();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
