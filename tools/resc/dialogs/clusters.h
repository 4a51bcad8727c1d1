/*
 * Gives the cluster controls a common base, which reads the items and leaves AddViews to the
 * subclasses, and declares the functions that create such controls from a line.
 */
#pragma once

#include <vector>

#include "tools/resc/dialogs/control.h"

namespace resc {

// What check boxes and radio buttons share: items that fill their columns one after the other.
class Cluster : public Control {
protected:
    Cluster(Statement& line, const Catalog& catalog, std::size_t maxItems);

    Widths ViewWidths() const override;
    int ViewHeight(int) const override { return rows_; }

    Subview ClusterView(int usualType, const std::string& className, const Box& box, const std::string& icon) const;
    void ClaimHotKeys(DialogBuilder& dialog) const;

    std::vector<std::string> itemNames_;

private:
    struct Item {
        Location where;
        std::string caption;
    };

    std::vector<std::string> Rows(const std::string& icon) const;

    std::vector<Item> items_;
    // Bit n stands for item n; a disabled item clears its bit.
    std::uint32_t enableMask_ = ~0U;
    // Rows divides by it, so it must be at least 1.
    int rows_ = 0;
};

ElementPtr ReadCheck(Statement& line, const Catalog& catalog);
ElementPtr ReadRadio(Statement& line, const Catalog& catalog);
ElementPtr ReadMulti(Statement& line, const Catalog& catalog);

}  // namespace resc
