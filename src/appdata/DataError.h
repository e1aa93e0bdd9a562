#pragma once

namespace appdata {

// The codes of the data store's own failures that callers act on: a record file that cannot be
// read back, and a content pack that cannot be used. Callers compare against these names, so a
// misspelt code does not compile; the texts are what the trace log and the tests read. Failures
// of the lower layers keep their modules' codes (platform::FileError, platform::SqlError).
class DataError {
  public:
    DataError() = delete;

    // A record file that is not one AMF3 value of the expected shape, or too large for one.
    static constexpr const char* CORRUPT = "corrupt";
    // A record path with a name that could leave its folder.
    static constexpr const char* BAD_NAME = "bad-name";
    // A pack whose schema the application does not read (not a plain table "serie", a view,
    // a trigger, a generated column).
    static constexpr const char* BAD_PACK = "bad-pack";
    // A series pack without its series XML row.
    static constexpr const char* NO_XML_ROW = "no-xml-row";
    // A series XML row that does not hold the XML as text.
    static constexpr const char* BAD_XML_ROW = "bad-xml-row";
    // A series XML that the quiz's reader refuses.
    static constexpr const char* BAD_SERIE = "bad-serie";
};

}  // namespace appdata
