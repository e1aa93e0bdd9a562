// Checks XML files and writes them into one C++ source, as the texts behind
// data::CompiledXml::text. Usage: roadcode_xmlcompile OUTPUT.cpp NAME=FILE.xml...
//
// Every file must be well-formed XML as the application reads it; when the six catalogue parts
// are among the files, they must also keep the catalogue's rules, and the lesson documents
// ("structure" and "lecours") the rules of the lessons. Any fault fails the build.

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/XmlDocument.h"
#include "src/data/CatalogueParts.h"
#include "src/data/LessonCheck.h"

namespace {

constexpr std::string_view kDelimiter = "roadcodexml";
// What ends a literal opened with R"roadcodexml(.
constexpr std::string_view kLiteralEnd = ")roadcodexml\"";

struct Input {
    std::string name;
    std::string path;
    std::string text;
};

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in) || in.eof();
}

bool checkCatalogue(const std::vector<Input>& inputs) {
    std::vector<platform::XmlDocument> documents;
    std::array<platform::XmlElement, data::CatalogueParts::kCount> roots;
    std::size_t found = 0;
    for (std::size_t part = 0; part < data::CatalogueParts::kCount; ++part) {
        for (const Input& input : inputs) {
            if (input.name == data::CatalogueParts::names()[part]) {
                documents.push_back(platform::XmlDocument::parse(input.text).value());
                roots[part] = documents.back().root();
                ++found;
            }
        }
    }
    if (found == 0) {
        return true;
    }
    if (found != data::CatalogueParts::kCount) {
        std::cerr << "roadcode_xmlcompile: the catalogue needs all six parts, " << found << " given\n";
        return false;
    }
    platform::Status checked = data::CatalogueParts::check(roots);
    if (!checked) {
        std::cerr << "roadcode_xmlcompile: " << checked.error().describe() << "\n";
    }
    return checked.ok();
}

bool checkLessons(const std::vector<Input>& inputs) {
    const Input* structure = nullptr;
    const Input* lecours = nullptr;
    for (const Input& input : inputs) {
        structure = input.name == "structure" ? &input : structure;
        lecours = input.name == "lecours" ? &input : lecours;
    }
    if (!structure && !lecours) {
        return true;
    }
    if (!structure || !lecours) {
        std::cerr << "roadcode_xmlcompile: the lessons need both structure and lecours\n";
        return false;
    }
    platform::XmlDocument menus = platform::XmlDocument::parse(structure->text).value();
    platform::XmlDocument pages = platform::XmlDocument::parse(lecours->text).value();
    platform::Status checked = data::LessonCheck::check(menus.root(), pages.root());
    if (!checked) {
        std::cerr << structure->path << ", " << lecours->path << ": " << checked.error().describe() << "\n";
    }
    return checked.ok();
}

std::string source(const std::vector<Input>& inputs) {
    std::string out =
        "// Made by the build from the files of src/data/xml; changes belong there.\n"
        "#include \"src/data/CompiledXml.h\"\n\n"
        "namespace data {\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        out +=
            "constexpr std::string_view kText" + std::to_string(i) + " = R\"" + std::string(kDelimiter) + "(";
        out += inputs[i].text;
        out += kLiteralEnd;
        out += ";\n\n";
    }
    out += "struct Entry {\n    std::string_view name;\n    std::string_view text;\n};\n\n";
    out += "constexpr Entry kEntries[] = {\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        out += "    {\"" + inputs[i].name + "\", kText" + std::to_string(i) + "},\n";
    }
    out += "};\n\n}  // namespace\n\n";
    out +=
        "std::string_view CompiledXml::text(std::string_view name) {\n"
        "    for (const Entry& entry : kEntries) {\n"
        "        if (entry.name == name) {\n"
        "            return entry.text;\n"
        "        }\n"
        "    }\n"
        "    return {};\n"
        "}\n\n}  // namespace data\n";
    return out;
}

bool isPlainName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: roadcode_xmlcompile OUTPUT.cpp NAME=FILE.xml...\n";
        return 2;
    }
    const std::string output = argv[1];
    std::vector<Input> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        Input input;
        input.name = argument.substr(0, equals == std::string::npos ? 0 : equals);
        input.path = equals == std::string::npos ? "" : argument.substr(equals + 1);
        if (!isPlainName(input.name) || input.path.empty()) {
            std::cerr << "roadcode_xmlcompile: \"" << argument << "\" is not NAME=FILE\n";
            return 2;
        }
        if (!readFile(input.path, input.text)) {
            std::cerr << input.path << ": cannot be read\n";
            return 1;
        }
        platform::Result<platform::XmlDocument> parsed = platform::XmlDocument::parse(input.text);
        if (!parsed) {
            std::cerr << input.path << ": " << parsed.error().describe() << "\n";
            return 1;
        }
        if (input.text.find(kLiteralEnd) != std::string::npos) {
            std::cerr << input.path << ": holds the text that ends the generated literal\n";
            return 1;
        }
        inputs.push_back(std::move(input));
    }
    if (!checkCatalogue(inputs) || !checkLessons(inputs)) {
        return 1;
    }
    const std::string temporary = output + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << source(inputs);
        if (!out.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot be replaced\n";
        return 1;
    }
    return 0;
}
