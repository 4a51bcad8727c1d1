#pragma once

#include <string>

#include "host/files/volume.h"

namespace host {

// Lists a host directory. In a large one, threads share the asking for sizes and times; they end before the call does.
Result<Listing> ReadDirectory(const std::string& hostPath, ListDetail detail, bool withParent);

}  // namespace host
