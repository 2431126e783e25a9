// The update service's answer as the update check reads it. The input's
// first byte picks the HTTP status (its two low bits: 200, 400, 500 or 404)
// and whether the check is the silent start-up one (bit 2); the rest is the
// body. The result box it queues is shown (and answered) before the next input.
#include "FuzzSupport.h"
#include "ModuleManager.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::init();
    if (size == 0)
        return 0;
    static const int statuses[] = {200, 400, 500, 404};
    const int status = statuses[data[0] & 3];
    const bool silent = (data[0] & 4) != 0;
    ModuleManager::instance()->readReply(status, FuzzSupport::bytes(data + 1, size - 1), silent);
    QCoreApplication::processEvents();
    return 0;
}
