/*
 * Arms one wake source for each port descriptor and keeps the sources between calls, so that a
 * descriptor still in the list gets its old source again.
 */
#include "comm/terminal/port_watch.h"

#include <map>
#include <memory>

#include "comm/port/interrupts.h"
#include "host/serial/serial_line.h"
#include "host/terminal/wake_source.h"

namespace comm {

void WatchPort() {
    static auto& sources = *new std::map<int, std::unique_ptr<host::WakeSource>>;
    int descriptors[host::kComPorts];
    const int count = PortDescriptors(descriptors, host::kComPorts);
    std::map<int, std::unique_ptr<host::WakeSource>> kept;
    for (int i = 0; i < count; ++i) {
        auto found = sources.extract(descriptors[i]);
        auto source = found ? std::move(found.mapped()) : std::make_unique<host::WakeSource>(descriptors[i]);
        source->Arm();
        kept.emplace(descriptors[i], std::move(source));
    }
    // What is left in the old map belongs to descriptors no longer listed and is destroyed here.
    sources = std::move(kept);
}

}  // namespace comm
