#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class TextField;
}  // namespace platform

namespace modules {

// The answer keypad of a classroom run: the letter keys A to D, a correction key COR and a
// validation key VAL over the keypad clip, also driven from the keyboard. In question mode it
// collects one answer (reponseSaisie, letters only ever added until COR or the next question)
// and sends "onReponseSended" on VAL when a letter is ticked; in answer mode VAL sends
// "onValidPress". Its key listener on the stage lives as long as the keypad.
class Telecommande : public platform::EventDispatcher {
  public:
    static constexpr const char* ON_VALID_R = "onReponseSended";
    static constexpr const char* ON_VALID = "onValidPress";

    // pType and the series id (none shown when it is "0") make the heading.
    Telecommande(std::shared_ptr<platform::DisplayObjectContainer> pClip, const std::string& pType,
                 const std::string& pSerieId);
    ~Telecommande() override;

    void iniModeQuestion(int pNumber);
    void iniModeReponse(int pNumber);
    void disable();
    void disableClavier(platform::Event* pEvent = nullptr);
    void enableClavier(platform::Event* pEvent = nullptr);

    // The answer, letters A to D; none before the first question mode.
    std::optional<std::array<bool, 4>> reponseSaisie;
    bool enabled() const { return _enabled; }

  private:
    enum class Mode { None, Question, Answer };

    void enable();
    void setNumber(int pNumber);
    void setLetter(int pIndex);
    void clearLetters();
    void validate();
    void updateHighlights();
    void onLetterClick(platform::Event& pEvent);
    void onAddedToStage(platform::Event& pEvent);
    void onKeyDown(platform::Event& pEvent);
    std::shared_ptr<platform::DisplayObject> part(const char* pName) const;

    std::shared_ptr<platform::DisplayObjectContainer> _clip;
    std::shared_ptr<platform::DisplayObjectContainer> _letters;
    Mode _mode = Mode::None;
    bool _enabled = false;
    bool _keyboardOn = true;
    bool _listensToKeys = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace modules
