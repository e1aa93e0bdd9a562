#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/XmlElement.h"

namespace qcmdata {

// One question slide of a series, as read from its `diapo` element.
class Diapo {
  public:
    // A line of the question (`q` element): its text and its four answer attributes.
    struct Line {
        std::string txt;
        std::string answers[4];  // A, B, C, D; empty where the line has fewer answers
    };

    enum class AnswerKind { Text, YesNo, Alternative };

    // A lettered answer: the n-th non-empty answer value of the slide carries the n-th letter.
    struct Answer {
        char letter;
        std::size_t line;  // index in lines()
        AnswerKind kind;
        // The text to show: the value itself, or what follows "[OU]" for an alternative.
        std::string text;
        // An alternative whose fifth character is "-" is indented.
        bool indented;
    };

    static constexpr int kNoLaunchTime = -1;

    // Reads the attributes and lines of the element. Missing attributes read as empty; the
    // question number is checked by the series reader.
    static Diapo fromElement(const platform::XmlElement& element);

    int nodiapo = 0;
    std::string diapoid;
    std::string themecode;
    std::string brps;
    std::string qImage;
    std::string qAnim;
    std::string qSound;
    std::string rAnim;
    // Milliseconds into a question video at which the text and the voice-over start; -1 means
    // at the end of the video.
    int qLT = kNoLaunchTime;
    std::string refdb;
    std::string qTxt;
    std::string rTxt;
    std::vector<Line> lines;
    // The element it was read from, valid while the series lives.
    platform::XmlElement element;

    // The media of the question: the animation when there is one, else the picture.
    const std::string& questionMedia() const { return qAnim.empty() ? qImage : qAnim; }
    bool isVideoQuestion() const { return isVideoName(qImage); }
    bool isVideoCorrection() const { return isVideoName(rAnim); }
    // The theme codes that the slide's `themecode` joins with ",".
    std::vector<std::string> themeCodes() const;
    // The lettered answers in letter order; at most four.
    std::vector<Answer> answers() const;
    // The right letters as four flags A to D.
    std::vector<bool> rightLetters() const;

    static bool isVideoName(std::string_view name) { return name.find(".mp4") != std::string_view::npos; }
    // The name of a media file inside a pack: everything up to and including the first "/" cut off.
    static std::string packFileName(std::string_view name);
    // Whether the text is one to four of the letters A to D, each at most once.
    static bool isLetterSet(std::string_view text);
};

}  // namespace qcmdata
