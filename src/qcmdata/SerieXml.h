#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/XmlDocument.h"
#include "src/qcmdata/Diapo.h"

namespace qcmdata {

// The question slides of one run, read from a series XML: an `info` element whose `themes`
// lists the theme codes joined by ",", and one `diapo` element per question.
//
// A series is refused ("bad-serie") when it has no slide, when the question numbers are not
// 1 to N each once in plain decimal, when a slide's right letters are not one to four of A to
// D, or when a slide has more than four answers. Unknown attributes and elements are ignored.
class SerieXml {
  public:
    static platform::Result<SerieXml> parse(std::string_view text);

    // The theme codes of `info`, in the order of the results screen's theme bands.
    const std::vector<std::string>& themes() const { return _themes; }
    // The number of questions N.
    int size() const { return static_cast<int>(_diapos.size()); }
    // The slide of a question number, or null when there is none.
    const Diapo* diapo(int nodiapo) const;
    // Every slide in question-number order.
    const std::vector<Diapo>& diapos() const { return _diapos; }
    // The question numbers whose whole `themecode` is the given one, in document order.
    std::vector<int> numbersOfTheme(std::string_view themecode) const;

    const platform::XmlDocument& document() const { return _document; }

  private:
    explicit SerieXml(platform::XmlDocument document) : _document(std::move(document)) {}
    platform::Status read();

    platform::XmlDocument _document;
    std::vector<std::string> _themes;
    std::vector<Diapo> _diapos;       // by question number
    std::vector<int> _documentOrder;  // question numbers as the slides come in the document
};

}  // namespace qcmdata
