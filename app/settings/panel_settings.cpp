/*
 * Converts a panel's options between one set of flags and the four words of the dialog clusters.
 * Both directions go through the same four lists, which keeps them in step.
 */
#include "app/settings/panel_settings.h"

#include "app/settings/bit_order.h"

namespace app {
namespace {

using enum PanelOption;

constexpr std::array kOrderBoxes{ColorGroups, ExecutablesFirst, ArchivesFirst, ExecutablesBeforeArchives};
constexpr std::array kRowBoxes{DirectorySizes, DetailsRow, TotalsRow, FreeSpaceRow, DescriptionRow};
constexpr std::array kSelectionBoxes{SelectionRow, SelectionInDivider};
constexpr std::array kLongNameBoxes{LongNameRow, LongNameInDivider};

}  // namespace

PanelOptionClusters ToClusters(host::Flags<PanelOption> options) {
    return {Gather(options, kOrderBoxes), Gather(options, kRowBoxes), Gather(options, kSelectionBoxes),
            Gather(options, kLongNameBoxes)};
}

host::Flags<PanelOption> FromClusters(const PanelOptionClusters& clusters) {
    // The set starts empty, so an option that is in none of the lists would come back switched
    // off. At present each PanelOption is in exactly one.
    host::Flags<PanelOption> options;
    Scatter(clusters.order, kOrderBoxes, options);
    Scatter(clusters.rows, kRowBoxes, options);
    Scatter(clusters.selection, kSelectionBoxes, options);
    Scatter(clusters.longName, kLongNameBoxes, options);
    return options;
}

}  // namespace app
