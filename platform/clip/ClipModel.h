#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The intermediate model of a clip document: plain data, made by ClipParser and turned into
// display objects by the library. Nothing here runs code or refers outside the document.
namespace platform::clip {

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // This transform applied after other.
    Affine operator*(const Affine& other) const {
        return {a * other.a + c * other.b,        b * other.a + d * other.b,
                a * other.c + c * other.d,        b * other.c + d * other.d,
                a * other.tx + c * other.ty + tx, b * other.tx + d * other.ty + ty};
    }
    double mapX(double x, double y) const { return a * x + c * y + tx; }
    double mapY(double x, double y) const { return b * x + d * y + ty; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const Affine&) const = default;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Paths are kept in absolute coordinates with four verbs; arcs and the shorthand commands of the
// path syntax are converted while parsing.
enum class PathVerb : uint8_t { MoveTo, LineTo, QuadTo, CubicTo, Close };

struct PathCommand {
    PathVerb verb;
    // MoveTo/LineTo: p[0..1]; QuadTo: control p[0..1], end p[2..3]; CubicTo: p[0..5].
    double p[6] = {0, 0, 0, 0, 0, 0};
};

struct GradientStop {
    double offset = 0;
    uint32_t rgb = 0;
    double alpha = 1;
};

struct Gradient {
    enum class Kind : uint8_t { Linear, Radial };
    enum class Spread : uint8_t { Pad, Reflect, Repeat };
    Kind kind = Kind::Linear;
    Spread spread = Spread::Pad;
    // Coordinates relative to the painted shape's bounding box (the default) or in its user space.
    bool boundingBoxUnits = true;
    Affine transform;
    // Linear: x1, y1 to x2, y2. Radial: centre cx, cy, radius r, focus fx, fy.
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5;
    std::vector<GradientStop> stops;
};

struct Paint {
    enum class Kind : uint8_t { None, Color, Gradient, CurrentColor };
    Kind kind = Kind::None;
    uint32_t rgb = 0;
    // Index into ClipDocument::gradients.
    size_t gradient = 0;
    bool operator==(const Paint&) const = default;
};

enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };
enum class TextAnchor : uint8_t { Start, Middle, End };

// Presentation properties as written on an element; unset ones inherit from the parent.
struct Style {
    std::optional<Paint> fill;
    std::optional<double> fillOpacity;
    std::optional<bool> evenOdd;
    std::optional<Paint> stroke;
    std::optional<double> strokeWidth;
    std::optional<double> strokeOpacity;
    std::optional<LineCap> lineCap;
    std::optional<LineJoin> lineJoin;
    std::optional<double> miterLimit;
    // Dash and gap lengths; empty for a solid line.
    std::optional<std::vector<double>> dashArray;
    std::optional<double> dashOffset;
    std::optional<uint32_t> color;
    std::optional<std::string> fontFamily;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<TextAnchor> anchor;
    std::optional<bool> visible;

    // Fills the unset properties from parent.
    void inheritFrom(const Style& parent);
    // The initial values, which the document's root inherits.
    static Style initial();
};

// One run of a text element: its own characters and the properties a tspan set on them.
struct TextRun {
    std::string text;
    Style style;
    // The run starts a new line (a tspan that sets x, y or dy).
    bool newLine = false;
};

struct TextSpec {
    // The baseline origin of the first line, as a browser draws it.
    double x = 0, y = 0;
    std::vector<TextRun> runs;
    // A fixed box (width and height) for a field that code fills; else the field sizes itself.
    std::optional<double> width, height;
    bool wordWrap = false;
    bool multiline = false;
    bool input = false;
    bool selectable = false;
    bool html = false;
    std::optional<double> leading;
};

struct ImageSpec {
    enum class Format : uint8_t { Png, Jpeg };
    Format format = Format::Png;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    int pixelWidth = 0, pixelHeight = 0;
    double x = 0, y = 0, width = 0, height = 0;
};

// The state of a timeline child that a key frame changes.
struct KeyFrame {
    int frame = 1;
    std::optional<Affine> transform;
    std::optional<double> opacity;
    std::optional<bool> visible;
};

struct Node {
    enum class Kind : uint8_t { Group, Shape, Text, Image, Use };
    Kind kind = Kind::Group;
    // Instance name, by which code reaches the child.
    std::string name;
    Affine transform;
    double opacity = 1;
    Style style;
    // Index + 1 into ClipDocument::clipPaths; 0 for none.
    size_t clipPath = 0;

    // Frames of the parent's timeline on which this child lives (1-based, inclusive); only
    // direct children of a timeline carry one. lastFrame 0 means to the end.
    int firstFrame = 1, lastFrame = 0;
    std::vector<KeyFrame> keys;

    std::vector<PathCommand> path;  // Shape
    TextSpec text;                  // Text
    ImageSpec image;                // Image
    size_t symbol = 0;              // Use: index into ClipDocument::symbols
    std::vector<Node> children;     // Group

    bool livesOn(int frame) const { return frame >= firstFrame && (lastFrame == 0 || frame <= lastFrame); }
};

struct FrameAction {
    enum class Kind : uint8_t { Stop, Play, GotoAndStop, GotoAndPlay, Dispatch, Sound };
    Kind kind = Kind::Stop;
    // Goto target: a frame number, or a label when not empty.
    int frame = 0;
    std::string label;
    // Dispatch: the event type; Sound: the sound's name.
    std::string name;
};

struct FrameLabel {
    int frame = 1;
    std::string name;
};

struct Timeline {
    int frameCount = 1;
    std::vector<FrameLabel> labels;
    std::map<int, std::vector<FrameAction>> actions;
};

struct Symbol {
    std::string id;
    // The name Library::create knows it by; empty for a symbol used only inside its document.
    std::string className;
    // With a timeline the symbol becomes a MovieClip, else a Sprite.
    std::optional<Timeline> timeline;
    Style style;
    std::vector<Node> children;
    // Display objects one instance expands to (itself included), nested uses counted.
    size_t instanceNodes = 1;
};

struct ClipPath {
    std::vector<Node> shapes;
};

struct ClipDocument {
    // Declared stage size; 0 when the document declares none (a library-only document).
    double width = 0, height = 0;
    double frameRate = 24;
    // The document's own content: its main timeline.
    Symbol root;
    std::vector<Symbol> symbols;
    std::vector<Gradient> gradients;
    std::vector<ClipPath> clipPaths;
    // Embedded sounds by name (MP3 bytes).
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> sounds;

    bool hasStage() const { return width > 0 && height > 0; }
    // Index of the symbol with this class name, if any.
    std::optional<size_t> findClass(const std::string& className) const;
};

}  // namespace platform::clip
