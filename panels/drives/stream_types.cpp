/*
 * Ties the types to the numbers that mark them in streams; a number has to stay as it is, or
 * streams already stored no longer load.
 */
#include "panels/drives/stream_types.h"

#include "core/objects/registry.h"
#include "panels/drives/temp_drive.h"
#include "panels/tree/dir_tree.h"
#include "panels/tree/tree_cache.h"

namespace panels {

void RegisterDrives() {
    core::RegisterType<TFileRecList>(3360);
    core::RegisterType<TDrive>(4354);
    core::RegisterType<TListDrive>(4355);
    core::RegisterType<TTempDrive>(4357);
    core::RegisterType<TDirTreeItems>(TDirTreeItems::kObjType);
}

}  // namespace panels
