#include "src/qcmdata/Diapo.h"

#include "src/qcmdata/Config.h"

namespace qcmdata {

namespace {

constexpr std::string_view kLetters = "ABCD";
constexpr std::string_view kAlternative = "[OU]";

}  // namespace

Diapo Diapo::fromElement(const platform::XmlElement& element) {
    Diapo diapo;
    diapo.element = element;
    const std::string number = element.attribute("nodiapo");
    diapo.nodiapo = Config::decimalToInt(number);
    diapo.diapoid = element.attribute("diapoid");
    diapo.themecode = element.attribute("themecode");
    diapo.brps = element.attribute("brps");
    diapo.qImage = element.attribute("q_image");
    diapo.qAnim = element.attribute("q_anim");
    diapo.qSound = element.attribute("q_sound");
    diapo.rAnim = element.attribute("r_anim");
    // An absent or unreadable launch time shows the text at the end of the video.
    diapo.qLT = Config::decimalInt(element.attribute("qLT")).value_or(kNoLaunchTime);
    diapo.refdb = element.attribute("refdb");
    diapo.qTxt = element.attribute("q_txt");
    diapo.rTxt = element.attribute("r_txt");
    for (const platform::XmlElement& q : element.children("q")) {
        Line line;
        line.txt = q.attribute("txt");
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            line.answers[i] = q.attribute(std::string_view(&kLetters[i], 1));
        }
        diapo.lines.push_back(std::move(line));
    }
    return diapo;
}

std::vector<std::string> Diapo::themeCodes() const {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= themecode.size()) {
        std::size_t comma = themecode.find(',', start);
        if (comma == std::string::npos) {
            comma = themecode.size();
        }
        if (comma > start) {
            codes.push_back(themecode.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return codes;
}

std::vector<Diapo::Answer> Diapo::answers() const {
    std::vector<Answer> found;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (const std::string& value : lines[l].answers) {
            if (value.empty() || found.size() == kLetters.size()) {
                continue;
            }
            Answer answer{kLetters[found.size()], l, AnswerKind::Text, value, false};
            if (value == "OUI" || value == "NON") {
                answer.kind = AnswerKind::YesNo;
            } else if (value.starts_with(kAlternative)) {
                answer.kind = AnswerKind::Alternative;
                answer.text = value.substr(kAlternative.size());
                answer.indented = value.size() > kAlternative.size() && value[kAlternative.size()] == '-';
            }
            found.push_back(std::move(answer));
        }
    }
    return found;
}

std::vector<bool> Diapo::rightLetters() const {
    std::vector<bool> right(kLetters.size(), false);
    for (char c : brps) {
        const std::size_t at = kLetters.find(c);
        if (at != std::string_view::npos) {
            right[at] = true;
        }
    }
    return right;
}

std::string Diapo::packFileName(std::string_view name) {
    const std::size_t slash = name.find('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

bool Diapo::isLetterSet(std::string_view text) {
    if (text.empty() || text.size() > kLetters.size()) {
        return false;
    }
    bool seen[4] = {};
    for (char c : text) {
        const std::size_t at = kLetters.find(c);
        if (at == std::string_view::npos || seen[at]) {
            return false;
        }
        seen[at] = true;
    }
    return true;
}

}  // namespace qcmdata
