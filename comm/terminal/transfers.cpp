/*
 * Holds the one registered transfer service; while none is registered, no transfer counts as
 * running.
 */
#include "comm/terminal/transfers.h"

namespace comm {
namespace {

TransferService* registered = nullptr;

}  // namespace

void RegisterTransferService(TransferService* service) { registered = service; }

TransferService* TheTransferService() { return registered; }

bool TransferRunning() { return registered && registered->Running(); }

}  // namespace comm
