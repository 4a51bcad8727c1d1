#include "host/terminal/wake_source.h"

namespace host {
namespace {

// Never destroyed: a port in static storage may be closed after it would be.
std::vector<WakeSource*>& Sources() {
    static auto& sources = *new std::vector<WakeSource*>;
    return sources;
}

}  // namespace

WakeSource::WakeSource(int descriptor) : descriptor_(descriptor) { Sources().push_back(this); }

WakeSource::~WakeSource() { std::erase(Sources(), this); }

std::vector<int> WakeSource::ArmedDescriptors() {
    std::vector<int> descriptors;
    for (const WakeSource* source : Sources()) {
        if (source->armed_) descriptors.push_back(source->descriptor_);
    }
    return descriptors;
}

void WakeSource::Disarm(int descriptor) {
    for (WakeSource* source : Sources()) {
        if (source->descriptor_ == descriptor) source->armed_ = false;
    }
}

}  // namespace host
