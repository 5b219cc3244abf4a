#pragma once
// What the folder list and the file list share: uniform rows over a picker model, one
// row selected at a time, nothing edited in place, every row as high as the item height
// (16 pixels until set) with its picture at most that high.
#include "controls/widgets/RowModel.h"
#include "controls/widgets/UniformRowsView.h"

namespace controls {

class RowDelegate;

class PickerList : public UniformRowsView {
    Q_OBJECT
public:
    explicit PickerList(QWidget* parent = nullptr);

    void SetItemHeight(int pixels);

protected:
    // Shows the rows `source` gives, once, from the constructor of the list that holds
    // the model the source reads (a member that does not exist yet while this base is
    // being made).
    void ShowRows(RowModel::Source source);

    RowModel* rows_ = nullptr;

private:
    RowDelegate* delegate_ = nullptr;
};

} // namespace controls
