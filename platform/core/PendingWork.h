#pragma once

#include <memory>
#include <string>

namespace platform {

// One count of the asynchronous work under way in the process (media loads and decodes,
// SQLite queries, HTTP transfers, file work), so that a headless run can wait until it has
// landed instead of racing the workers. A service takes a ticket when it hands work to a
// worker and lets the ticket go once the result has been delivered on the loop, or dropped:
// the usual way is to capture the ticket in the worker's job and move it into the completion
// it posts. Thread-safe.
class PendingWork {
  public:
    class Ticket {
      public:
        explicit Ticket(std::string kind);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

      private:
        std::string _kind;
    };
    using TicketPtr = std::shared_ptr<const Ticket>;

    // kind names the work in reports: "loader", "sound", "sqlite", "http", "file".
    static TicketPtr begin(std::string kind);
    static int count();
    // "loader 1, http 2", in name order; empty when nothing is pending.
    static std::string describe();
};

}  // namespace platform
