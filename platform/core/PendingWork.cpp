#include "platform/core/PendingWork.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Counts {
    std::mutex mutex;
    std::map<std::string, int> byKind;
    int total = 0;
};

Counts& counts() {
    static Counts instance;
    return instance;
}

}  // namespace

PendingWork::Ticket::Ticket(std::string kind) : _kind(std::move(kind)) {
    auto& c = counts();
    std::lock_guard lock(c.mutex);
    ++c.byKind[_kind];
    ++c.total;
}

PendingWork::Ticket::~Ticket() {
    auto& c = counts();
    std::lock_guard lock(c.mutex);
    if (--c.byKind[_kind] == 0) {
        c.byKind.erase(_kind);
    }
    --c.total;
}

PendingWork::TicketPtr PendingWork::begin(std::string kind) {
    return std::make_shared<const Ticket>(std::move(kind));
}

int PendingWork::count() {
    auto& c = counts();
    std::lock_guard lock(c.mutex);
    return c.total;
}

std::string PendingWork::describe() {
    auto& c = counts();
    std::lock_guard lock(c.mutex);
    std::string text;
    for (const auto& [kind, n] : c.byKind) {
        text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(n);
    }
    return text;
}

}  // namespace platform
