#pragma once

#include <memory>
#include <string>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
class TextField;
}  // namespace platform

namespace rubs {

// The help screen, over-layer screen [4] of the screen map: the help of the screen the learner is
// on, as plain text. Each time it comes on stage it builds the help key of the current main path
// (AppData::currentRubId) by the rule the help popup follows (shell::HelpKey) and shows the text
// filed under that key in the layout's help table, or kNoHelp when there is none. A tap on the
// background or the close cross asks the over-layer to close. Its artwork (mcHelp) is shown as
// drawn.
class Help : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcHelp";
    static constexpr const char* kNoHelp = "Aucune aide n'est disponible pour cet écran.";

    explicit Help(const tirvel::display::RubNode& pData);
    ~Help() override;

    // The help filed under a key, as plain text: the markup dropped, line breaks kept.
    static std::string plainHelp(const std::string& pKey, bool pTablet);

    const std::string& currentKey() const { return _key; }
    std::shared_ptr<platform::DisplayObjectContainer> artwork() const { return _art; }
    std::shared_ptr<platform::TextField> text() const { return _tf; }

  private:
    void build();
    void onAdded(platform::Event& pEvent);
    void onCloseTap(platform::MouseEvent& pEvent);

    std::shared_ptr<platform::DisplayObjectContainer> _art;
    std::shared_ptr<platform::TextField> _tf;
    std::string _key;
};

}  // namespace rubs
