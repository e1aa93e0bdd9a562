#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}  // namespace tirvel::ui

namespace rubs {

// The thematic test launcher: one row per theme of the exam, in the data store's theme order;
// a tap ticks or unticks a row, the start button shows while one row is ticked, and the start
// stores series 1, mode "thema" and the ticked codes in row order before it sends
// "ON_QCM_LAUNCH_REQUEST". Each time it comes on stage the ticks are cleared, unless the last
// launch could not draw its questions (AppData::noIniThema), which keeps them for one more theme.
class SerieThema : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcSerieThSelector";
    static constexpr const char* kRowSymbol = "mcBtThemeSel";
    static constexpr uint32_t kTicked = 0x4BB681;
    static constexpr uint32_t kUnticked = 0xEAEAEA;
    static constexpr uint32_t kRowRest = 0xFFFFFF;
    static constexpr uint32_t kRowPressed = 0xF5F5F5;

    struct Row {
        std::shared_ptr<platform::DisplayObjectContainer> mc;
        std::string id;
        bool isSelected = false;
    };

    explicit SerieThema(const tirvel::display::RubNode& pData);
    ~SerieThema() override;

    void setSize(double pW, double pH) override;

    const std::vector<Row>& rows() const { return _rows; }
    std::shared_ptr<platform::DisplayObjectContainer> startButton() const { return _btGoQcm; }
    std::shared_ptr<platform::DisplayObjectContainer> themesList() const { return _ctThemes; }
    const tirvel::ui::ScrollTouchBase* scroller() const { return _scroller.get(); }

  private:
    void build();
    void buildRows();
    Row* rowOf(platform::Event& pEvent);
    void onRowReleased(platform::Event& pEvent);
    void onRowPressed(platform::Event& pEvent);
    void onRowOut(platform::Event& pEvent);
    void onAdded(platform::Event& pEvent);
    void start();
    bool anyTicked() const;

    std::shared_ptr<platform::DisplayObjectContainer> _artwork;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObject> _footerFd;
    std::shared_ptr<platform::DisplayObjectContainer> _ctThemes;
    std::shared_ptr<platform::DisplayObjectContainer> _btGoQcm;
    std::vector<Row> _rows;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _scroller;
    double _baseY = 0;
};

}  // namespace rubs
