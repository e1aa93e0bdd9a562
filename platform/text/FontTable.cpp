#include "platform/text/FontTable.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/TraceLog.h"

namespace platform {
namespace {

constexpr const char* kDefaultFamily = "Liberation Sans";

std::string& configPath() {
    static std::string path = ROADCODE_FONTS_CONF;
    return path;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Fonts {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;

    Fonts() {
        // Anything else in the process that starts fontconfig reads our file too.
        setenv("FONTCONFIG_FILE", configPath().c_str(), 1);
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        FcConfig* config = FcConfigCreate();
        if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configPath().c_str()), FcTrue) &&
            FcConfigBuildFonts(config)) {
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
        } else {
            trace("FontTable: cannot read " + configPath() + "; using the system fonts");
        }
        FcConfigDestroy(config);
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, FALSE);
    }
};

Fonts& fonts() {
    // Kept for the life of the process: layouts cached anywhere may still use it.
    static Fonts* instance = new Fonts();
    return *instance;
}

}  // namespace

const std::vector<FontAlias>& FontTable::aliases() {
    static const std::vector<FontAlias> table = {
        {"", kDefaultFamily, 400, kDefaultFamily},
        {"HelveticaNeue", kDefaultFamily, 400, kDefaultFamily},
        {"HelveticaNeue-Bold", kDefaultFamily, 700, kDefaultFamily},
        {"HelveticaNeue-Light", "Open Sans", 300, kDefaultFamily},
        {"ArialRoundedMTBold", "Comfortaa", 700, "Comfortaa"},
    };
    return table;
}

const FontAlias& FontTable::resolve(std::string_view name) {
    const auto& table = aliases();
    for (const FontAlias& alias : table) {
        if (sameName(alias.name, name)) {
            return alias;
        }
    }
    return table.front();
}

PangoFontDescription* FontTable::describe(std::string_view name, double size, bool bold, bool italic) {
    const FontAlias& alias = resolve(name);
    bool borrowBold = bold && alias.weight < 600;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, borrowBold ? alias.boldFamily.c_str() : alias.family.c_str());
    pango_font_description_set_weight(
        desc, static_cast<PangoWeight>(bold ? std::max(alias.weight, 700) : alias.weight));
    pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double pixels = size > 0 && size < 10000 ? size : 12;
    pango_font_description_set_absolute_size(desc, pixels * PANGO_SCALE);
    return desc;
}

std::string FontTable::fileFor(std::string_view name, bool bold, bool italic) {
    PangoFontDescription* desc = describe(name, 12, bold, italic);
    PangoFont* font = pango_font_map_load_font(fontMap(), context(), desc);
    pango_font_description_free(desc);
    std::string file;
    if (font && PANGO_IS_FC_FONT(font)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(PANGO_FC_FONT(font)->font_pattern, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
        }
    }
    if (font) {
        g_object_unref(font);
    }
    return file;
}

PangoFontMap* FontTable::fontMap() {
    return fonts().map;
}
PangoContext* FontTable::context() {
    return fonts().context;
}

void FontTable::setConfigFile(std::string path) {
    configPath() = std::move(path);
}
const std::string& FontTable::configFile() {
    return configPath();
}

}  // namespace platform
