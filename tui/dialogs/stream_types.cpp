/*
 * Ties each type that a dialog can be stored with to a number, so that a stream can create objects
 * from the numbers it holds. `RegisterDialogs` has to run before such a stream is read. A number
 * belongs to the stored form: changing one would make existing streams name another type or none.
 */
#include "tui/dialogs/stream_types.h"

#include "core/objects/registry.h"
#include "core/objects/string_collections.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/small_views.h"
#include "tui/events/word_list.h"
#include "tui/files/file_dialog.h"
#include "tui/files/file_views.h"
#include "tui/history/history.h"
#include "tui/input/hex_line_editor.h"
#include "tui/input/input_line.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/lists/scroller.h"
#include "tui/lists/sorted_list_box.h"

using namespace core;

namespace tui {

void RegisterDialogs() {
    RegisterCollections();
    RegisterType<TScroller>(4);
    RegisterType<TListViewer>(5);
    RegisterType<TColorMark>(9);
    RegisterType<TDialog>(10);
    RegisterType<TInputLine>(11);
    RegisterType<TButton>(12);
    RegisterType<TCluster>(13);
    // This type and `TCheckBoxes` add no fields to what `TCluster` stores, so in a stream only the
    // number tells the three apart.
    RegisterType<TRadioButtons>(14);
    RegisterType<TCheckBoxes>(15);
    RegisterType<TListBox>(16);
    RegisterType<TStaticText>(17);
    RegisterType<TLabel>(18);
    RegisterType<THistory>(19);
    RegisterType<TParamText>(20);
    RegisterType<TMultiCheckBoxes>(27);
    RegisterType<THexLineEditor>(29);
    RegisterType<TFileInputLine>(60);
    RegisterType<TFileList>(62);
    RegisterType<TFileInfoPane>(63);
    RegisterType<TFileDialog>(64);
    RegisterType<TDirFileList>(66);
    RegisterType<TSortedListBox>(68);
    RegisterType<TFilterValidator>(81);
    RegisterType<TRangeValidator>(82);
    RegisterType<TLongScrollBar>(3372);
    RegisterType<TWordList>(4091);
    RegisterType<TTwoLineView>(8332);
}

}  // namespace tui
