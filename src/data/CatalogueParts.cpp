#include "src/data/CatalogueParts.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace data {

namespace {

// The pack ids of one part as they are written in file names and in `refdb`.
std::vector<std::string> idsOfPart(std::size_t part) {
    std::vector<std::string> ids;
    auto numbers = [&](int first, int last) {
        for (int id = first; id <= last; ++id) {
            ids.push_back(std::to_string(id));
        }
    };
    auto traps = [&](int first, int last) {
        for (int id = first; id <= last; ++id) {
            std::string trap = "p";
            trap += std::to_string(id);
            ids.push_back(std::move(trap));
        }
    };
    switch (part) {
        case 0:
            numbers(1, 5);
            ids.insert(ids.end(), {"10001", "p1", "10011"});
            break;
        case 1:
            numbers(6, 25);
            break;
        case 2:
            numbers(26, 45);
            break;
        case 3:
            numbers(10002, 10010);
            break;
        case 4:
            numbers(10012, 10013);
            break;
        default:
            traps(2, 12);
            break;
    }
    return ids;
}

const std::array<std::vector<std::string>, CatalogueParts::kCount>& packsOfParts() {
    static const std::array<std::vector<std::string>, CatalogueParts::kCount> packs = {
        idsOfPart(0), idsOfPart(1), idsOfPart(2), idsOfPart(3), idsOfPart(4), idsOfPart(5)};
    return packs;
}

}  // namespace

const std::array<std::string_view, CatalogueParts::kCount>& CatalogueParts::names() {
    static const std::array<std::string_view, kCount> partNames = {
        "diapoXMLfree",      "diapoXML6_25",         "diapoXML26_45",
        "diapoXMLspeOrales", "diapoXMLspeRecyclage", "diapoXMLspePieges"};
    return partNames;
}

std::optional<long long> CatalogueParts::wholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::size_t> CatalogueParts::partOfPack(std::string_view idText) {
    const std::optional<long long> number = wholeNumber(idText);
    for (std::size_t part = 0; part < kCount; ++part) {
        for (const std::string& id : packsOfParts()[part]) {
            const bool same = number ? wholeNumber(id) == number : id == idText;
            if (same) {
                return part;
            }
        }
    }
    return std::nullopt;
}

bool CatalogueParts::holdsPack(std::size_t part, std::string_view refdb) {
    if (part >= kCount) {
        return false;
    }
    for (const std::string& id : packsOfParts()[part]) {
        if (id == refdb) {
            return true;
        }
    }
    return false;
}

platform::Status CatalogueParts::check(const std::array<platform::XmlElement, kCount>& roots) {
    std::unordered_map<std::string, std::string> seen;  // diapoid -> part that holds it
    for (std::size_t part = 0; part < kCount; ++part) {
        const std::string partName(names()[part]);
        if (!roots[part]) {
            return platform::Status::failure("bad-catalogue", partName + " is missing");
        }
        int position = 0;
        for (const platform::XmlElement& diapo : roots[part].children("diapo")) {
            ++position;
            const std::string where = partName + ", question " + std::to_string(position);
            for (const char* attribute : {"diapoid", "refdb", "themecode"}) {
                if (diapo.attribute(attribute).empty()) {
                    return platform::Status::failure("bad-catalogue",
                                                     where + " has no " + std::string(attribute));
                }
            }
            const std::string id = diapo.attribute("diapoid");
            const std::string refdb = diapo.attribute("refdb");
            if (!holdsPack(part, refdb)) {
                return platform::Status::failure("bad-catalogue", where + " (" + id + "): refdb \"" + refdb +
                                                                      "\" is not a pack of this part");
            }
            auto [at, added] = seen.emplace(id, partName);
            if (!added) {
                return platform::Status::failure(
                    "bad-catalogue", where + ": diapoid \"" + id + "\" is already used in " + at->second);
            }
        }
    }
    return platform::Status::success();
}

}  // namespace data
