#pragma once

#include <memory>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class TextField;
}  // namespace platform

namespace rubs {

// The mock-exam launcher: an explanation and a start button; a tap stores series 1 and mode
// "exam" and sends "ON_QCM_LAUNCH_REQUEST", without confirmation.
class Exam : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcExamLauncher";

    explicit Exam(const tirvel::display::RubNode& pData);
    ~Exam() override;

    void setSize(double pW, double pH) override;
    std::shared_ptr<platform::DisplayObjectContainer> startButton() const { return _btLaunch; }
    std::shared_ptr<platform::TextField> explanation() const { return _tf; }

  private:
    void build();

    std::shared_ptr<platform::DisplayObjectContainer> _artwork;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObject> _footerFd;
    std::shared_ptr<platform::TextField> _tf;
    std::shared_ptr<platform::DisplayObjectContainer> _btLaunch;
};

}  // namespace rubs
