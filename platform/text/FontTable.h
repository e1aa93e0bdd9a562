#pragma once

#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

// One font name the application asks for and the free face that stands for it.
struct FontAlias {
    std::string name;
    std::string family;
    int weight;  // 100..900, CSS style
    // The face used when bold is asked of a face that has no bold of its own.
    std::string boldFamily;
};

// The one alias table from the font names of the application to the free faces installed with
// its dependencies, and the Pango set-up that uses only those faces. Fontconfig reads our own
// fonts.conf (FONTCONFIG_FILE is set to it before Pango starts), so every host measures text
// alike. Main thread only.
class FontTable {
  public:
    static const std::vector<FontAlias>& aliases();
    // The alias of a font name; an empty or unknown name gives the default face.
    static const FontAlias& resolve(std::string_view name);

    // A Pango description of a face at an absolute size in pixels; the caller frees it.
    static PangoFontDescription* describe(std::string_view name, double size, bool bold, bool italic);
    // The file fontconfig picks for a font name, for tests that pin the faces.
    static std::string fileFor(std::string_view name, bool bold = false, bool italic = false);

    // The shared font map and layout context: 1 pixel per point, no hinting, fractional glyph
    // positions, so that measures do not depend on where the text is drawn.
    static PangoFontMap* fontMap();
    static PangoContext* context();

    // Another fonts.conf (for an installed layout); takes effect only before first use.
    static void setConfigFile(std::string path);
    static const std::string& configFile();
};

}  // namespace platform
