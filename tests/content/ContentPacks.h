#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data/XmlElement.h"
#include "platform/storage/Path.h"
#include "src/appdata/SeriePack.h"
#include "src/qcmdata/SerieXml.h"

// The packs the content build made (ROADCODE_CONTENT_DIR/packs), read through the
// application's own pack reader and series reader.
namespace content {

enum class Kind { Numbered, Oral, Refresher, Trap };

struct PackId {
    std::string id;
    Kind kind;
};

// The 70 series packs, in the order of the series lists.
inline std::vector<PackId> allPackIds() {
    std::vector<PackId> ids;
    for (int n = 1; n <= 45; ++n) {
        ids.push_back({std::to_string(n), Kind::Numbered});
    }
    for (int n = 10001; n <= 10010; ++n) {
        ids.push_back({std::to_string(n), Kind::Oral});
    }
    for (int n = 10011; n <= 10013; ++n) {
        ids.push_back({std::to_string(n), Kind::Refresher});
    }
    for (int n = 1; n <= 12; ++n) {
        ids.push_back({"p" + std::to_string(n), Kind::Trap});
    }
    return ids;
}

inline const std::vector<std::string>& themeCodes() {
    static const std::vector<std::string> codes = {"L", "C", "R", "U", "D", "PS", "P", "M", "S", "E"};
    return codes;
}

inline std::string packsFolder() {
    return platform::Path::join(ROADCODE_CONTENT_DIR, "packs");
}
inline std::string packPath(const std::string& id) {
    return platform::Path::join(packsFolder(), "s" + id + ".db");
}

// One pack opened with its series read.
struct LoadedPack {
    std::string id;
    appdata::SeriePack pack;
    qcmdata::SerieXml serie;
};

// Opens a pack and reads its series; a failed assertion names the pack.
inline std::optional<LoadedPack> loadPack(const std::string& id) {
    auto pack = appdata::SeriePack::open(packPath(id));
    EXPECT_TRUE(pack.ok()) << "s" << id << ".db: " << (pack.ok() ? "" : pack.error().describe());
    if (!pack.ok()) {
        return std::nullopt;
    }
    auto text = pack->serieXml();
    EXPECT_TRUE(text.ok()) << "s" << id << ".db: " << (text.ok() ? "" : text.error().describe());
    if (!text.ok()) {
        return std::nullopt;
    }
    auto serie = qcmdata::SerieXml::parse(*text);
    EXPECT_TRUE(serie.ok()) << "s" << id << ".db: " << (serie.ok() ? "" : serie.error().describe());
    if (!serie.ok()) {
        return std::nullopt;
    }
    return LoadedPack{id, std::move(*pack), std::move(*serie)};
}

// What a question is, whatever pack holds it: every attribute but the number and the pack's
// folder prefix of the media names, and its lines.
inline std::string questionContent(const platform::XmlElement& diapo) {
    std::string text;
    for (const auto& [name, value] : diapo.attributes()) {
        if (name == "nodiapo") {
            continue;
        }
        const bool media = name == "q_image" || name == "q_anim" || name == "q_sound" || name == "r_anim";
        text += name + "=" + (media ? qcmdata::Diapo::packFileName(value) : value) + "\n";
    }
    for (const platform::XmlElement& q : diapo.children("q")) {
        for (const auto& [name, value] : q.attributes()) {
            text += "q." + name + "=" + value + "\n";
        }
    }
    return text;
}

}  // namespace content
