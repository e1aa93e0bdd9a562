#pragma once

#include <string>

#include "platform/core/Result.h"
#include "src/tirvel/display/RubId.h"
#include "src/tirvel/display/RubNode.h"

namespace shell {

// The screen map of a layout: every screen with its id, header title, back label, footer key,
// screen class and transition class, in three trees (`rubriques` the main tree, `surrub` the
// over-layer, `fond` the background layer). It is compiled in; start-up declares it once, with
// the two lesson trees grafted in place of the main tree's screens "4" and "10", and the
// shell and the screen containers read it for the rest of the run.
class ScreenMap {
  public:
    static constexpr const char* kRubTransitionNull = "tirvel.display.rubTransition.RubTransitionNull";
    static constexpr const char* kRubTransitionSurRubBase =
        "tirvel.display.rubTransition.RubTransitionSurRubBase";
    static constexpr const char* kRubTransitionPanneaux =
        "tirvel.display.rubTransition.RubTransitionPanneaux";
    static constexpr const char* kTransiAppBase = "transition.transiAppBase";
    static constexpr const char* kRubTransitionSpecialIni = "transition.RubTransitionSpecialIni";

    // The map as declared, before the graft: placeholders stand for the screens "4" and "10".
    static std::string declaredText(bool tabletLayout);

    // The declared map with the lesson menus (data::DataCours::structure) in place of screen
    // "4" and the lesson pages (data::DataCours::lecours) in place of screen "10", each in its
    // placeholder's place among the siblings. An error says which document could not be read.
    static platform::Result<ScreenMap> declare(bool tabletLayout);

    // The root `structure` and its three lists.
    const tirvel::display::RubNode& root() const { return _root; }
    tirvel::display::RubNode rubriques() const { return _root.child("rubriques"); }
    tirvel::display::RubNode surrub() const { return _root.child("surrub"); }
    tirvel::display::RubNode fond() const { return _root.child("fond"); }

    // The node of a path in the main tree: the `rub` child of `rubriques` whose id matches the
    // first id, then inside it the child matching each following id in turn, ids compared
    // loosely; an empty node as soon as an id matches nothing, and for an empty path.
    tirvel::display::RubNode returnRubData(const tirvel::display::RubPath& path) const;

  private:
    explicit ScreenMap(tirvel::display::RubNode root) : _root(std::move(root)) {}

    tirvel::display::RubNode _root;
};

}  // namespace shell
