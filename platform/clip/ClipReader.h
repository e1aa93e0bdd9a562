#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clip/ClipLimits.h"
#include "platform/clip/ClipModel.h"
#include "platform/core/Result.h"

namespace platform::clip {

// The reading of one clip document into the model, behind ClipParser. Its members are defined
// section by section, one source file for each section named below.
class ClipReader {
  public:
    // Thrown inside the reader only, and turned into an Error by ClipParser; nothing leaves it.
    struct ParseFailure {
        Error error;
    };

    explicit ClipReader(const ClipLimits& limits);

    std::shared_ptr<ClipDocument> run(std::span<const uint8_t> bytes);

  private:
    struct Context {
        int depth = 0;
        // The element is a direct child of a timeline with this many frames (0: not a timeline child).
        int timelineFrames = 0;
    };

    [[noreturn]] static void fail(std::string code, std::string message) {
        throw ParseFailure{Error{std::move(code), std::move(message)}};
    }

    // Elements a browser shows nothing for and which carry nothing the format needs.
    static const std::set<std::string, std::less<>> kIgnoredElements;
    static bool isShapeElement(std::string_view name);

    // The document, its namespaces, ids and attribute values (ClipReader.cpp).
    // Counts elements and measures nesting without recursion, before anything else looks deeper.
    void checkStructure();
    void readNamespaces(pugi::xml_node root);
    static std::string_view local(pugi::xml_node node);
    static bool isSvg(pugi::xml_node node);
    bool isRc(pugi::xml_node node) const;
    std::string where(pugi::xml_node node) const;
    // The value of one of the format's own attributes, or null.
    const char* rc(pugi::xml_node node, const char* name) const;
    static const char* href(pugi::xml_node node);
    void indexIds();
    double number(pugi::xml_node node, const char* name, double fallback);
    double rcNumber(pugi::xml_node node, const char* name, double fallback);
    bool rcFlag(pugi::xml_node node, const char* name) const;

    // The document root and timelines (ClipReaderTimelines.cpp).
    void readRoot(pugi::xml_node root);
    Timeline readTimelineHeader(pugi::xml_node owner);
    bool hasTimelineMarkup(pugi::xml_node owner) const;
    void readSymbolBody(pugi::xml_node owner, Symbol& symbol, int depth, bool isRoot);
    void readFrame(pugi::xml_node frame, Timeline& t);
    FrameAction readAction(pugi::xml_node node);
    static void validateGotos(const Timeline& t);

    // Defs, symbols, gradients, clip paths, sounds (ClipReaderDefinitions.cpp).
    void readDefs(pugi::xml_node defs);
    void readSound(pugi::xml_node node);
    void checkElementAllowed(pugi::xml_node node);
    size_t symbolFor(pugi::xml_node node, int depth);
    size_t gradientFor(const std::string& id, int chain = 0);
    size_t clipPathFor(const std::string& id, int depth);

    // Presentation properties (ClipReaderStyle.cpp).
    Paint readPaint(std::string_view value, pugi::xml_node node);
    double opacityValue(std::string_view value, pugi::xml_node node);
    std::vector<double> dashArray(std::string_view value, pugi::xml_node node);
    // Reads one presentation property into style; returns false for a name that is not one.
    bool applyProperty(Style& s, std::string_view prop, std::string_view value, pugi::xml_node node);
    Style readStyle(pugi::xml_node node);
    // Opacity, display and clip-path: properties of the element itself, which the style
    // attribute may also set.
    struct OwnProperties {
        std::string opacity, display, clipPath;
    };
    static OwnProperties ownProperties(pugi::xml_node node);
    // Nothing in a clip document runs: script elements and event-handler attributes are refused
    // wherever they stand, also where the loader would not look.
    static void refuseScripts(pugi::xml_node node);

    // Content elements (ClipReaderContent.cpp).
    std::optional<Node> readNode(pugi::xml_node el, const Context& context);
    void readCommon(pugi::xml_node el, Node& node, const Context& context, const OwnProperties& own);
    void readKeys(pugi::xml_node el, Node& node, int frameCount);
    void countPathCommands(size_t added);
    std::vector<PathCommand> readShapePath(pugi::xml_node el, std::string_view name);
    void appendRuns(pugi::xml_node el, Node& node, const Style& inherited, size_t& length, int depth);
    void readText(pugi::xml_node el, Node& node);
    // The default white-space handling of SVG: line breaks dropped, tabs as spaces, runs of spaces
    // as one, none at the start or the end of the text or of a line.
    static void collapseWhiteSpace(TextSpec& t);
    void readImage(pugi::xml_node el, Node& node);

    // Expansion limits (ClipReaderLimits.cpp).
    // Symbols complete after every symbol they use, so one pass in completion order sees the
    // sizes of all dependencies first, without recursion across symbols.
    void computeInstanceSizes();

    const ClipLimits& _limits;
    std::shared_ptr<ClipDocument> _doc;
    pugi::xml_document _xml;
    std::string _rcPrefix;
    mutable std::unordered_map<const char*, std::string> _rcNames;
    std::unordered_map<std::string, pugi::xml_node> _ids;
    std::vector<pugi::xml_node> _symbolElements;
    struct SymbolState {
        size_t index;
        bool done;
    };
    std::unordered_map<const void*, SymbolState> _symbolState;
    std::vector<size_t> _completionOrder;
    std::set<std::string> _classes;
    std::unordered_map<std::string, size_t> _gradients;
    std::unordered_map<std::string, size_t> _clipPaths;
    size_t _pathCommands = 0;
    int64_t _imagePixels = 0;
};

}  // namespace platform::clip
