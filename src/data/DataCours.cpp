#include "src/data/DataCours.h"

#include <vector>

namespace data {
namespace {

constexpr const char* kTween = "transition.transiAppBase";

std::string menusText() {
    const std::vector<std::string> ids = {"0",   "1", "1.1", "2", "2.1", "3",   "4",  "4.1",  "5",  "6",
                                          "6.1", "8", "8.1", "9", "9.1", "9.2", "10", "10.1", "11", "12"};
    std::string text =
        std::string("<rub id=\"4\" maintitle=\"Cours\" footer=\"4\" classRub=\"rubs.CoursManager\" ") +
        "classTween=\"" + kTween + "\">";
    for (const std::string& id : ids) {
        const std::string title = id == "0" ? "Sommaire" : "Chapitre " + id;
        text += "<rub id=\"" + id + "\" maintitle=\"" + title + "\" backtitle=\"Retour\" footer=\"\" " +
                "classRub=\"rubs.CoursMenu\" classTween=\"" + kTween + "\"/>";
    }
    return text + "</rub>";
}

std::string pagesText() {
    std::string text = std::string("<rub id=\"10\" maintitle=\"CoursPages\" footer=\"10\" ") +
                       "classRub=\"rubs.CoursContenu\" classTween=\"" + kTween + "\">";
    auto page = [&text](const std::string& id) {
        text += "<rub id=\"" + id + "\" maintitle=\"Page " + id +
                "\" classRub=\"rubs.CoursPage\" classTween=\"" + kTween + "\"/>";
    };
    for (int n = 1; n <= 145; ++n) {
        page(std::to_string(n));
        if (n == 53) {
            page("53b");
        }
    }
    return text + "</rub>";
}

}  // namespace

const std::string& DataCours::structure() {
    static const std::string text = menusText();
    return text;
}

const std::string& DataCours::lecours() {
    static const std::string text = pagesText();
    return text;
}

}  // namespace data
