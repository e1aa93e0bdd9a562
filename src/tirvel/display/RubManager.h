#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/tirvel/display/IRub.h"
#include "src/tirvel/display/IRubTransition.h"
#include "src/tirvel/display/RubNode.h"
#include "src/tirvel/display/RubTransitionEvent.h"

namespace tirvel::display {

class RubManager;
using RubManagerPtr = std::shared_ptr<RubManager>;

// The screen container and the base of every screen. It builds its child screens by class name
// from its screen-map node, shows one at a time through their transitions, caches them under
// "rub" + id, and hands the rest of a path on to the child it shows.
//
// A screen class derives from it, takes its node as its only constructor argument, and is
// registered under its class name. Its on-show code runs when it is added to the stage
// (before its open), its on-hide code when it is taken off (after its close has finished).
class RubManager : public platform::Sprite, public IRub {
  public:
    static constexpr const char* DEFAULT_TRANSITION = "tirvel.display.rubTransition.RubTransitionDefault";

    explicit RubManager(const RubNode& pData);
    ~RubManager() override;

    // A plain container built on a tree list of the screen map (the shell's three roots),
    // or the error that kept its transition from being made.
    static platform::Result<RubManagerPtr> create(const RubNode& pData);

    void open() override;
    void close() override;
    std::shared_ptr<IRub> getCurrentInternalRub() const override { return rubAct; }
    void setDataToNull(bool pRefRubActNull = true, bool pObRubInterne = false) override;
    platform::Result<bool> goRub(RubPath& pData) override;
    void setSize(double pW, double pH) override;
    platform::DisplayObjectContainerPtr sprite() override;

    // The screen's own transition, made by the constructor.
    std::unique_ptr<IRubTransition> rubTransition;

    // Why the constructor could not make the transition; the registry refuses such a screen.
    const std::optional<platform::Error>& constructionError() const { return _constructionError; }

  protected:
    // Shows the child with key "rub" + id: creates and caches it on its first visit, then opens it
    // and closes the one it replaces. A failed creation changes nothing.
    platform::Status showRub(const std::string& className, const std::string& id, const RubNode& node);
    // The cached child under "rub" + id, or none.
    RubManagerPtr cachedRub(const std::string& id) const;
    bool isDisplayChild(const RubManagerPtr& rub) const { return rub && rub->parent() == this; }

    // The screen-map node the screen was built from; never changed.
    const RubNode xmlRubData;
    // Child screens by "rub" + id.
    std::map<std::string, RubManagerPtr> obRubInterne;
    // The child shown now and the one closed by the last swap.
    RubManagerPtr rubAct;
    RubManagerPtr rubLast;
    // Set once the container has begun to show a child screen; never cleared.
    bool hasChildren = false;

  private:
    void onTransitionEvent(RubTransitionEvent& pEvt);
    void onRubGoNext(RubTransitionEvent& pEvt);
    void onRubCloseFinished(RubTransitionEvent& pEvt);
    // Keeps screens that were dropped until the code running now has returned, so that a screen
    // dropped from inside its own dispatch is never freed under it.
    void releaseLater(std::vector<RubManagerPtr> screens);

    std::optional<platform::Error> _constructionError;
    std::vector<RubManagerPtr> _heldWithoutLoop;
};

}  // namespace tirvel::display
