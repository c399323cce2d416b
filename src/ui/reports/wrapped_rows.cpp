#include "ui/reports/wrapped_rows.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

namespace ui {
namespace {

// The view asks for a row's height without telling the column's width; this delegate measures
// the text at the width the column has.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
        const int width = view_->header()->sectionSize(index.column()) - 2 * margin;
        if (width <= 0) return size;
        const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, width, 0), Qt::AlignLeft | Qt::TextWordWrap,
                                                           index.data(Qt::DisplayRole).toString());
        size.setHeight(std::max(size.height(), text.height() + 2 * margin));
        return size;
    }

private:
    QTreeView* view_;
};

}  // namespace

void wrapRows(QTreeWidget* list) {
    if (!list) return;
    list->setWordWrap(true);
    list->setUniformRowHeights(false);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->header()->setStretchLastSection(true);
    list->setItemDelegate(new WrappingDelegate(list));
    // A wider or narrower column changes how many lines each row needs.
    QObject::connect(list->header(), &QHeaderView::sectionResized, list, [list] { list->doItemsLayout(); });
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        for (int column = 0; column < list->columnCount(); ++column) row->setToolTip(column, row->text(column));
    }
}

}  // namespace ui
