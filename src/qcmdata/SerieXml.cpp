#include "src/qcmdata/SerieXml.h"

#include "platform/core/TraceLog.h"

namespace qcmdata {

namespace {

platform::Status badSerie(std::string message) {
    return platform::Status::failure("bad-serie", std::move(message));
}

}  // namespace

platform::Result<SerieXml> SerieXml::parse(std::string_view text) {
    platform::Result<platform::XmlDocument> parsed = platform::XmlDocument::parse(text);
    if (!parsed) {
        platform::trace("error: series XML: " + parsed.error().describe());
        return parsed.error();
    }
    SerieXml serie(std::move(parsed.value()));
    if (platform::Status read = serie.read(); !read) {
        platform::trace("error: series XML: " + read.error().describe());
        return read.error();
    }
    return serie;
}

platform::Status SerieXml::read() {
    const platform::XmlElement root = _document.root();
    Diapo probe;
    probe.themecode = root.child("info").attribute("themes");
    _themes = probe.themeCodes();

    const std::vector<platform::XmlElement> elements = root.children("diapo");
    if (elements.empty()) {
        return badSerie("the series has no slide");
    }
    const int count = static_cast<int>(elements.size());
    std::vector<Diapo> byNumber(elements.size());
    std::vector<bool> seen(elements.size(), false);
    for (const platform::XmlElement& element : elements) {
        Diapo diapo = Diapo::fromElement(element);
        const std::string number = element.attribute("nodiapo");
        if (number != std::to_string(diapo.nodiapo) || diapo.nodiapo < 1 || diapo.nodiapo > count) {
            return badSerie("slide number \"" + number + "\" is not between 1 and " + std::to_string(count));
        }
        if (seen[diapo.nodiapo - 1]) {
            return badSerie("slide number " + number + " given twice");
        }
        if (!Diapo::isLetterSet(diapo.brps)) {
            return badSerie("slide " + number + ": right letters \"" + diapo.brps +
                            "\" are not among A to D");
        }
        std::size_t answers = 0;
        for (const Diapo::Line& line : diapo.lines) {
            for (const std::string& value : line.answers) {
                answers += value.empty() ? 0 : 1;
            }
        }
        if (answers > 4) {
            return badSerie("slide " + number + " has more than four answers");
        }
        seen[diapo.nodiapo - 1] = true;
        _documentOrder.push_back(diapo.nodiapo);
        byNumber[diapo.nodiapo - 1] = std::move(diapo);
    }
    _diapos = std::move(byNumber);
    return platform::Status::success();
}

const Diapo* SerieXml::diapo(int nodiapo) const {
    if (nodiapo < 1 || nodiapo > size()) {
        return nullptr;
    }
    return &_diapos[nodiapo - 1];
}

std::vector<int> SerieXml::numbersOfTheme(std::string_view themecode) const {
    std::vector<int> numbers;
    for (int number : _documentOrder) {
        if (_diapos[number - 1].themecode == themecode) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

}  // namespace qcmdata
