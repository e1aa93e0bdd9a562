#pragma once

#include <string>

#include "platform/core/Result.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/sqlite/SqlLimits.h"

namespace appdata {

// The checks a content pack passes before the application reads it. A pack is a file from the
// network: what it may hold is bounded here, whatever SQL or bytes it brings.
//
// - Its schema: `serie` is a plain table (no view, no virtual table, no generated column) and
//   the schema holds no view or trigger, so reading a pack never runs SQL of its own.
// - Every query on a pack runs under limits(): a deadline, a length limit on each value and a
//   limit on the bytes of one result.
// - The probe of a series pack also decodes and parses its series XML, so a pack that opens
//   but cannot be played fails like a damaged one.
class PackCheck {
  public:
    PackCheck() = delete;

    enum class Contents { Series, Lessons };

    // The limits of every pack connection. The largest honest row is a question video of a few
    // megabytes, and a pack query takes milliseconds.
    static const platform::SqlLimits& limits();

    // Opens a pack read-only under limits() and checks its schema. Errors: DataError::BAD_PACK for a
    // schema that breaks the rules above, or SQLite's.
    static platform::Result<platform::SqlConnection> open(const std::string& path);
    // The schema rules on an open connection. Errors: DataError::BAD_PACK, or SQLite's.
    static platform::Status checkSchema(platform::SqlConnection& db);

    // The pack probe: opens the pack, runs the xml-row read and, for a series pack, decodes and
    // parses the first xml row; with `quickCheck` the engine's quick check follows. Errors: the
    // first failure, as its reader gave it (DataError's NO_XML_ROW, BAD_XML_ROW, BAD_SERIE, or SqlError's).
    static platform::Status probe(const std::string& path, Contents contents, bool quickCheck = false);
    // Whether a probe failure shows the file itself to be unusable (so it is deleted), rather
    // than a failure of the moment (busy, input/output, memory) that keeps the file.
    static bool isDamage(const platform::Error& error);
    // The probe, then the deletion of a damaged file; both are traced under `what`.
    static platform::Status probeOrDelete(const std::string& path, Contents contents, bool quickCheck,
                                          const std::string& what);
};

}  // namespace appdata
