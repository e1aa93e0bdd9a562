#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/qcmdata/Diapo.h"

namespace platform {
class Library;
class MouseEvent;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBaseQcm;
}  // namespace tirvel::ui

namespace modules {

// The question text surface of a run, over the text-zone clip mc_ZoneTexteCl: the lead text,
// the question lines, up to four answers, each followed by a leader line and a letter clip
// "rcLettre" (named "mcA" to "mcD"), in the question pane mc_question; the explanation in the
// field "tf" of mc_reponse; the question number in the strip ctTf.
//
// Answers are lettered A to D in the order they are placed, whatever attribute carries them; a
// slide with more answers places the first four and logs the rest. The learner's choice is four
// flags in letter order (reponseSaisie).
//
// Letters toggle on the press itself, tested against each letter's bounding box in stage
// coordinates, and only while the letters are unlocked, the zone is on the stage and shown, the
// question pane is in it, and nothing drawn above the zone (the tool bar, a dialog) or any button
// took the press. After each such press "showValid" or "unshowValid" goes out on letter A.
//
// Slide texts are set as HTML text of the platform's subset and through nothing else. Every step
// checks the parts it needs (the zone's children, the letter's children, a slide to lay out) and
// writes what it lacks to the trace log; nothing here shows a message to the learner.
class SurfaceTexte : public ISurfaceTexte, public platform::Object {
  public:
    static constexpr const char* LETTER_SYMBOL = "rcLettre";
    static constexpr const char* FONT = "ArialRoundedMTBold";
    static constexpr uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr uint32_t TICKED_COLOR = 0x000000;

    // The sizes of one layout that stay the same in both orientations; whole-pixel values are
    // truncated as they are stored.
    struct Metrics {
        double t = 1;              // text scale
        double questionSize = 18;  // size of every question text
        double explanationSize = 13;
        int hLignePlus = 21;       // line pitch inside a block
        int interBlocH = 10;       // gap between blocks
        int widthMaxLineSpe = 22;  // last-line threshold of a yes/no line
        int yesNoWidth = 70;       // width of a "OUI" or "NON" answer
        double leaderGap = 3;      // leader lines start this far after the text
        double paneY = 200;        // both panes' y at creation
    };
    // The values that change with the orientation (adaptSurfaceToStage).
    struct LayoutValues {
        int widthTfBase = 0;
        int widthTfwithOuiNon = 0;
        int posXOuiNon = 0;
        int posXSpecialNon = 0;
        double paneX = 0;
        bool numberStripShown = true;
        std::optional<double> zoneY;  // none: the zone keeps its y
    };

    // The zone must be on the stage; pLibrary makes the letters. Reads the run's layout from
    // MainQcm (ratio, appW, appH, the layout and device flags, the bold font).
    SurfaceTexte(platform::DisplayObjectContainerPtr pZone, platform::DisplayObjectContainerPtr pLib,
                 std::shared_ptr<const platform::Library> pLibrary);
    ~SurfaceTexte() override;
    SurfaceTexte(const SurfaceTexte&) = delete;
    SurfaceTexte& operator=(const SurfaceTexte&) = delete;

    void setData(const qcmdata::Diapo& pDiapo) override;
    void affQuestion(platform::Event* pEvent = nullptr) override;
    void affReponse(platform::Event* pEvent = nullptr) override;
    void showNothing() override;
    void affBRPS(const std::array<bool, 4>& pAnswer) override;
    void lockLetters() override;
    // Hides every letter's background and tick; colours, the lock and the correction flag stay.
    void removeBRPS();
    void clearAll(bool pExceptUserInput = false) override;
    void adaptSurfaceToStage(bool pLandscape = false, bool pInverse = false) override;
    std::array<bool, 4> reponseSaisie() const override { return _reponseSaisie; }

    const platform::DisplayObjectContainerPtr& zoneTexte() const { return _zoneTexte; }
    const std::optional<qcmdata::Diapo>& xmlDiapo() const { return _xmlDiapo; }
    bool lettersEnabled() const { return _btQuestEnabled; }
    bool correctionShown() const { return _modeAffBRPS; }
    const Metrics& metrics() const { return _metrics; }
    const LayoutValues& layoutValues() const { return _values; }

    // The layout's metrics and one orientation's values, from MainQcm's class-wide fields.
    static Metrics metricsForLayout();
    static LayoutValues layoutValuesFor(bool pLandscape);
    // The colon rule: a final " :" or ":" becomes "&nbsp;:".
    static std::string withNonBreakingColon(std::string_view pText);
    // The question number as the strip shows it: "07", "12", "100".
    static std::string numberText(int pNodiapo);

  private:
    struct PlacedAnswer {
        platform::TextFieldPtr field;
        std::string value;
    };

    void findParts();
    void setUpNumberStrip();
    void setUpScrollers();

    void formateQuestTF(platform::TextField& pField, std::string_view pText, int pWidth);
    void advanceOver(int pLines);
    platform::TextFieldPtr addField(std::string_view pText, int pWidth);
    void formateQuest();
    void formateChildQ(const qcmdata::Diapo::Line& pLine);
    void formateChildQAttr(const std::string& pValue, const platform::TextField& pLineField,
                           const std::string& pLineText);
    void formatQuestMcABCD();
    void addLetter(std::size_t pIndex, const PlacedAnswer& pAnswer);
    void formateReponse();
    void drawTicks();
    void setTick(platform::DisplayObjectContainer& pLetter, bool pTicked);

    int placePane(platform::DisplayObject& pPane, tirvel::ui::ScrollTouchBaseQcm& pScroller, bool pLandscape);
    void writeNumber();

    void onZoneAdded(platform::Event& pEvent);
    void onZoneRemoved(platform::Event& pEvent);
    void listenToStage();
    void stopListeningToStage();
    void zoneTexteMouseDown(platform::MouseEvent& pEvent);
    bool pressReachesLetters(const platform::MouseEvent& pEvent) const;
    bool zoneShown() const;

    platform::DisplayObjectContainerPtr _zoneTexte;
    platform::DisplayObjectContainerPtr _lib;
    std::shared_ptr<const platform::Library> _library;
    platform::DisplayObjectContainerPtr mcQuestion;
    platform::DisplayObjectContainerPtr mcReponse;
    platform::DisplayObjectContainerPtr _ctTf;
    platform::TextFieldPtr _tfType;
    platform::TextFieldPtr _tfNumQuest;
    platform::TextFieldPtr _tfReponse;

    std::optional<qcmdata::Diapo> _xmlDiapo;
    std::array<bool, 4> _reponseSaisie{};
    std::array<bool, 4> _currentUserRepTab{};
    std::vector<PlacedAnswer> _tabRefPlaceABCD;
    std::vector<platform::DisplayObjectContainerPtr> _tabBt;
    int _idQTfY = 0;
    int _ajustPosYleading = 0;
    bool _anyLineHasC = false;
    platform::TextFormat _texteFormatQuest;
    bool _btQuestEnabled = false;
    bool _modeAffBRPS = false;

    Metrics _metrics;
    LayoutValues _values;
    std::unique_ptr<tirvel::ui::ScrollTouchBaseQcm> _stbQ;
    std::unique_ptr<tirvel::ui::ScrollTouchBaseQcm> _stbR;
    std::weak_ptr<platform::DisplayObject> _listenedStage;
};

}  // namespace modules
