#include "comm/port/port_rec.h"

namespace comm {

std::array<TPortRec*, kPortSlots + 1>& OpenPortTable() {
    static std::array<TPortRec*, kPortSlots + 1> table{};
    return table;
}

int FreePortSlot(int first) {
    for (int slot = first; slot <= kPortSlots; ++slot)
        if (!OpenPortTable()[slot]) return slot;
    return 0;
}

bool PortStillOpen(const TPortRec* rec) {
    if (!rec) return false;
    for (const TPortRec* slot : OpenPortTable())
        if (slot == rec) return true;
    return false;
}

void InitPortTable() { OpenPortTable().fill(nullptr); }

void ClosePortsAtExit() {
    for (TPortRec*& slot : OpenPortTable())
        if (slot && slot->CloseProc) {
            TPortRec* rec = slot;
            slot->CloseProc(rec);
            slot = nullptr;
        }
}

}  // namespace comm
