#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/MovieClip.h"
#include "platform/core/Result.h"
#include "platform/events/EventDispatcher.h"
#include "src/modules/IOutils.h"

namespace platform {
class Library;
class MouseEvent;
}  // namespace platform

namespace modules {

// The quiz tool bar: a controller over the editor clip mcOutilsCl, not a display object.
//
// A press on a named child of the clip (heard in the capture phase on the clip, so before the
// child's own listeners) first changes the bar's own state for a two-state button or the sound
// level, then sends one plain event on the bar (see IOutils); a press on anything else is
// logged and sends nothing. The bar scales and places its buttons by MainQcm::ratio, appW and
// appH for portrait or landscape in the handset or tablet layout (MainQcm::isTabletLayout);
// btAide, btCocheTjCorr and btMonit are scaled too and kept together as one row at the right
// edge, under the run's header band (at the top in the handset's landscape layout, which has no
// band); mcVolume keeps what the clip gives it.
//
// Two-state buttons show frame 1 when their state is true and frame 2 when it is false, but
// for the full-screen switch, whose frame 1 is the normal display. Every step that needs a
// child checks for it: a missing child, or one without frames, is logged and skipped.
class Outils : public platform::EventDispatcher, public IOutils {
  public:
    static constexpr int VOLUME_MAX = 4;
    // Opacity of the level marks above the level.
    static constexpr double VOLUME_MARK_OFF = 0.2;

    explicit Outils(std::shared_ptr<platform::MovieClip> pClip, bool pSwitchTjCorr = false,
                    int pVolume = VOLUME_MAX);
    ~Outils() override;

    // Binds the library classes drawn inside the tool-bar clip (the play/pause button); done
    // once per library, before the clip is created.
    static void bindClasses(platform::Library& pLibrary);

    platform::EventDispatcher& events() override { return *this; }

    void iniBtByObConf(const Preset& pPreset, bool pResetState = true) override;
    // Both log a name that no child bears.
    void enableBtByName(const std::string& pName) override;
    void disableBtByName(const std::string& pName) override;
    // With pAddChild, a child off the bar goes back on top of the others, where it was; it
    // takes presses as a whole. An error names a child the clip never had.
    platform::Status enableBtByName(const std::string& pName, bool pAddChild, double pAlpha = 1);
    // With pRemoveChild, a child on the bar is taken off it.
    platform::Status disableBtByName(const std::string& pName, bool pRemoveChild, double pAlpha = 1);

    void switchPlay(bool pPlaying = true) override;
    void switchTexteQuestion(bool pQuestion = true) override;
    void switchCocheBRPS(bool pOn = true);
    void switchFS(bool pFullScreen = true) override;
    void switchSound(bool pOn = true) override;
    void adaptSurfaceToStage(bool pLandscape = false, bool pInverse = false) override;
    platform::DisplayObjectPtr button(const std::string& pName) const override;

    int volumeAct() const override { return _volumeAct; }
    bool tjCorr() const override { return _tjCorr; }
    bool soundEnabled() const override { return _soundEnabled; }
    bool etatPlay() const { return _etatPlay; }
    bool etatQuestTexte() const { return _etatQuestTexte; }
    bool etatAffBRPS() const { return _etatAffBRPS; }
    bool etatFS() const { return _etatFS; }
    // Whether the named child was last enabled (true) or disabled (false); false when neither.
    bool isEnabled(const std::string& pName) const;
    const std::shared_ptr<platform::MovieClip>& clip() const { return _clip; }

  private:
    void onPress(platform::MouseEvent& pEvent);
    // The bar's reaction to a press on the named child; false when the name has none.
    bool pressButton(const std::string& pName);
    void stepVolume(int pStep);
    void setFrame(const char* pName, bool pFirst);
    void refreshVolume();
    void scaleButtons();
    void layoutHandset(bool pLandscape);
    void layoutTablet(bool pLandscape);
    // The row of help, instructor and always-correct tick: its right end at pRight, its top at
    // pTop, the buttons keeping the places they have in the clip relative to one another.
    void placeCornerRow(double pRight, double pTop);
    void send(const char* pType);

    std::shared_ptr<platform::MovieClip> _clip;
    // Every named child the clip had at construction, on the bar or off it.
    std::map<std::string, platform::DisplayObjectPtr, std::less<>> _children;
    std::map<std::string, bool, std::less<>> _enabled;
    int _volumeAct;
    bool _soundEnabled = true;
    bool _tjCorr;
    bool _etatPlay = true;
    bool _etatQuestTexte = true;
    bool _etatAffBRPS = false;
    bool _etatFS = false;
    // The corner row's buttons with their scaled design places, and the row's design extent.
    struct CornerButton {
        platform::DisplayObjectPtr bt;
        double x, y;
    };
    std::vector<CornerButton> _corner;
    double _cornerRight = 0;
    double _cornerTop = 0;
    // How far the quit button was moved down from its scaled design place to sit in the band
    // (the status strip on iOS, the notched screen's taller band).
    double _bandShift = 0;
};

}  // namespace modules
