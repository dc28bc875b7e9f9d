/*
 * Shows the device table in a Qt table view and passes mouse, key and wheel input to the selection
 * rules. GridTableModel reads everything through the GridState pointers on each call and keeps
 * only the counts it last reported, so reload() must follow any change to the table for the view
 * to learn new counts and repaint. DeviceGrid maps viewport positions to (column, row), where row
 * 0 is the title row and row 1 is the first device. It feeds press and release pairs to
 * GridSelection and reloads after a title release, which may reorder rows. An optional picture
 * column after the grid's columns borrows the last column's colours and hit test.
 */
#include "gui/device_grid.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "gui/widget_texts.h"
#include "ui/grid_columns.h"
#include "ui/grid_drawing.h"
#include "ui/shown_text.h"

namespace nodequest::gui {
namespace {

// The fixed row height while no pictures are shown.
constexpr int kRowHeight = 18;
// Thumbnails of 16:9 pictures, and rows tall enough for them while the picture column shows.
constexpr int kThumbnailWidth = 96;
constexpr int kThumbnailHeight = 54;
// A 104 by 58 cell minus the delegate's 2 px inset on each side leaves 100 by 54, so a 96 by 54
// thumbnail is drawn at full size.
constexpr int kPictureRowHeight = kThumbnailHeight + 4;
constexpr int kPictureColumnWidth = kThumbnailWidth + 8;

// Highlight maps to the palette's highlight, and every other role maps to the button colour.
// data() calls this only for Highlight and ButtonFace.
QPalette::ColorRole backgroundRole(CellRole role) {
    return role == CellRole::Highlight ? QPalette::Highlight : QPalette::Button;
}

// Cells are filled with their colour and their text drawn from the cell's left edge, without the
// style's margins, so the narrow design columns (Port) still show their text.
class GridCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The background is painted first. A cell that has an image then draws only that image, so a
    // thumbnail hides the note text the picture column also offers.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) {
            painter->fillRect(option.rect, background.value<QBrush>());
        }
        if (const QVariant picture = index.data(Qt::DecorationRole); picture.canConvert<QImage>()) {
            const QImage image = picture.value<QImage>();
            // The image is inset by 2 px and scaled to fit the rest with its aspect ratio kept,
            // anchored at the top left.
            const QPoint corner = option.rect.topLeft() + QPoint(2, 2);
            painter->drawImage(
                QRect(corner, image.size().scaled(option.rect.size() - QSize(4, 4), Qt::KeepAspectRatio)),
                image);
            return;
        }
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QVariant font = index.data(Qt::FontRole);
        // The pen and font are saved and restored so they do not carry over to the next cell
        // painted with the same painter.
        painter->save();
        painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                        : option.palette.color(QPalette::Text));
        QFont cellFont = option.font;
        // Only the bold flag is taken from FontRole. The size stays the view's smaller font set in
        // the constructor, so bold cells match the others.
        cellFont.setBold(font.canConvert<QFont>() && font.value<QFont>().bold());
        painter->setFont(cellFont);
        // A 1 px left inset replaces the style's margins; otherwise the narrow columns would clip
        // their text.
        painter->drawText(option.rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

}  // namespace

GridTableModel::GridTableModel(GridState state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state) {}

// The table is flat, so any valid parent has no children. The count is what reload() last
// reported, not the grid's live count.
int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shownRows;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shownColumns;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    const int column = index.column();
    // Model row r is grid row r + 1, because grid row 0 holds the titles that headerData shows.
    const int row = index.row() + 1;
    const int lastGridColumn = m_state.table->grid.columnCount() - 1;
    const bool colour = role == Qt::BackgroundRole || role == Qt::ForegroundRole;
    // Columns past the grid's last one are the picture column. Colour roles still go through
    // DrawCell with the column clamped: with grid columns 0 to 11, column 12 is coloured as column
    // 11.
    if (column > lastGridColumn && !colour) {
        return pictureData(row, role);
    }
    // The picture column takes its row's last cell's colours, so a selected row is highlighted whole.
    const CellDrawing drawing = DrawCell(*m_state.selection, *m_state.startupFlag, m_state.table->grid,
                                         std::min(column, lastGridColumn), row, *m_state.compareTexts);
    switch (role) {
        case Qt::DisplayRole:
            // The text is taken from the row DrawCell names in textRow, which need not be the
            // asked row. Picture-column display requests have already returned above, so column is
            // a grid column here.
            return ToQt(std::string(ShownText(m_state.table->grid.cell(column, drawing.textRow))));
        case Qt::BackgroundRole:
            // The other roles give no brush, so the view's base shows through; the constructor set
            // the base to the button colour.
            if (drawing.role == CellRole::Highlight || drawing.role == CellRole::ButtonFace) {
                return QApplication::palette().brush(backgroundRole(drawing.role));
            }
            return {};
        case Qt::ForegroundRole:
            if (drawing.role == CellRole::Highlight) {
                return QBrush(Qt::white);
            }
            return drawing.role == CellRole::ButtonFace ? QBrush(Qt::black) : QVariant();
        case Qt::FontRole:
            if (drawing.bold) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
        case Qt::ToolTipRole:
            // The tooltip uses the same textRow as the shown text, so it matches what the cell
            // displays.
            return cellTooltip(column, drawing.textRow);
        default:
            return {};
    }
}

// The picture column's cell: the thumbnail, else the line saying why there is none, also as its tooltip.
QVariant GridTableModel::pictureData(int row, int role) const {
    const GridModel& grid = m_state.table->grid;
    // Pictures are looked up by the row's (IP, MAC) pair. Rows with the same pair share one
    // thumbnail and one note.
    const std::pair<std::string, std::string> key{grid.cell(kColIp, row), grid.cell(kColMac, row)};
    if (role == Qt::DecorationRole) {
        const auto thumbnail = m_state.pictures->thumbnails.find(key);
        // With no thumbnail the variant is empty, so the delegate falls through and draws the note
        // text instead.
        return thumbnail == m_state.pictures->thumbnails.end() ? QVariant() : QVariant(thumbnail->second);
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const auto note = m_state.pictures->notes.find(key);
        return note == m_state.pictures->notes.end() ? QVariant() : QVariant(ToQt(note->second));
    }
    return role == Qt::TextAlignmentRole ? QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop) : QVariant();
}

// A result cell that does not hold the answer asked for says why in its tooltip; the others give the
// row's remark.
QVariant GridTableModel::cellTooltip(int column, int row) const {
    // Without row notes, no cell has a tooltip.
    if (m_state.notes == nullptr) {
        return {};
    }
    const GridModel& grid = m_state.table->grid;
    const std::string& ip = grid.cell(kColIp, row);
    const std::string& mac = grid.cell(kColMac, row);
    // Columns from kColFirmware onward give the result reason, and earlier columns give the
    // remark. An empty text gives no tooltip at all.
    const std::string text =
        column >= kColFirmware ? m_state.notes->resultReason(ip, mac) : m_state.notes->remark(ip, mac);
    return text.empty() ? QVariant() : ToQt(text);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        // Vertical section s is device row s + 1; it carries only the row mark.
        return rowMark(section + 1, role);
    }
    // A section past the grid's columns is the picture column, titled "Snapshot" and given no
    // colour.
    if (section >= m_state.table->grid.columnCount()) {
        return role == Qt::DisplayRole ? QVariant("Snapshot") : QVariant();
    }
    if (role == Qt::DisplayRole) {
        return ToQt(m_state.table->grid.cell(section, 0));
    }
    if (role == Qt::BackgroundRole) {
        // The header background comes from DrawCell on title row 0. Only InactiveCaption gives a
        // colour: the inactive highlight lightened to 150 %.
        const CellDrawing drawing = DrawCell(*m_state.selection, *m_state.startupFlag, m_state.table->grid,
                                             section, 0, *m_state.compareTexts);
        if (drawing.role == CellRole::InactiveCaption) {
            return QApplication::palette()
                .brush(QPalette::Inactive, QPalette::Highlight)
                .color()
                .lighter(150);
        }
    }
    return {};
}

QVariant GridTableModel::rowMark(int row, int role) const {
    // Only the icon and tooltip roles are served; without notes the mark column is empty.
    if (m_state.notes == nullptr || (role != Qt::DecorationRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const GridModel& grid = m_state.table->grid;
    const RowNote note = m_state.notes->note(grid.cell(kColIp, row), grid.cell(kColMac, row));
    if (note.mark == RowNote::kNone) {
        return {};
    }
    if (role == Qt::ToolTipRole) {
        return ToQt(note.tooltip);
    }
    // kProblem shows the warning icon, and any other mark shows the information icon.
    const auto icon =
        note.mark == RowNote::kProblem ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(icon);
}

// Rows come and go without a model reset, so the header keeps the column widths the operator dragged.
void GridTableModel::reload() {
    // One grid row is the titles, so a grid of one row gives 0 device rows; the clamp keeps an
    // empty grid at 0 rather than -1.
    const int rows = std::max(0, m_state.table->grid.rowCount() - 1);
    const int columns = m_state.table->grid.columnCount() + (picturesShown() ? 1 : 0);
    // A change in column count resets the whole model, which drops the dragged widths. Row changes
    // only add or remove rows at the end.
    if (columns != m_shownColumns) {
        beginResetModel();
        m_shownRows = rows;
        m_shownColumns = columns;
        endResetModel();
        return;
    }
    // For example, 5 shown rows and 8 in the grid insert model rows 5 to 7; 8 shown and 5 in the
    // grid remove rows 5 to 7.
    if (rows > m_shownRows) {
        beginInsertRows({}, m_shownRows, rows - 1);
        m_shownRows = rows;
        endInsertRows();
    } else if (rows < m_shownRows) {
        beginRemoveRows({}, rows, m_shownRows - 1);
        m_shownRows = rows;
        endRemoveRows();
    }
    if (rows > 0 && columns > 0) {
        // The counts say nothing about which cells changed, so every remaining cell is reported as
        // changed and repainted.
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    }
    // The titles, the header colours and the row marks are read again along with the cells.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columns - 1));
    if (rows > 0) {
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
}

// The flags are OR'd together: Shift and Ctrl with the left button held give kShift | kCtrl |
// kLeftHeld. Key and title-click callers pass NoButton, so kLeftHeld stays clear for them.
int ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    int shift = 0;
    shift |= modifiers.testFlag(Qt::ShiftModifier) ? shift_state::kShift : 0;
    shift |= modifiers.testFlag(Qt::AltModifier) ? shift_state::kAlt : 0;
    shift |= modifiers.testFlag(Qt::ControlModifier) ? shift_state::kCtrl : 0;
    shift |= buttons.testFlag(Qt::LeftButton) ? shift_state::kLeftHeld : 0;
    return shift;
}

DeviceGrid::DeviceGrid(GridState state, QWidget* parent)
    : QTableView(parent), m_state(state), m_model(state, this) {
    // The counts are set before setModel, so the view starts with the grid's real size instead of
    // 0 by 0.
    m_model.reload();
    setModel(&m_model);
    setItemDelegate(new GridCellDelegate(this));
    // The view keeps no selection or editing of its own. Selection lives in GridSelection and
    // reaches the screen through the data roles.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The vertical bar is always on, because applyColumnShares subtracts its width whether or not
    // it is needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The 8 px minimum lets the narrow design columns be dragged very small.
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setSortIndicatorShown(true);
    // A point and a half smaller than the window's text, so the narrow design columns hold their numbers.
    QFont cells = font();
    cells.setPointSizeF(cells.pointSizeF() - 1.5);
    setFont(cells);
    horizontalHeader()->setFont(cells);
    QPalette face = palette();
    // Base takes the button colour, so empty cells and the area below the last row look like the
    // button face.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    setPalette(face);
    // Header clicks do not reach the view's mouse handlers; they arrive here as title clicks on
    // row 0.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DeviceGrid::titleClicked);
    showSortOrder();
}

// The picture column answers clicks as the grid's last column: the selection knows only the grid's.
std::pair<int, int> DeviceGrid::hitTest(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    const int lastColumn = m_state.table->grid.columnCount() - 1;
    if (!index.isValid()) {
        // Right of the last column, columnAt gives -1 and the min keeps it. Any picture column is
        // folded into the last grid column, as it is below.
        return {std::min(columnAt(position.x()), lastColumn), -1};
    }
    return {std::min(index.column(), lastColumn), index.row() + 1};
}

// Only the grid's own columns are listed; the picture column is left out.
std::vector<int> DeviceGrid::columnWidths() const {
    std::vector<int> widths;
    for (int column = 0; column < m_state.table->grid.columnCount(); ++column) {
        widths.push_back(columnWidth(column));
    }
    return widths;
}

// What each column's title needs to show whole in the language in force, with room for a sort mark.
std::vector<int> DeviceGrid::titleWidths() const {
    const QHeaderView& header = *horizontalHeader();
    // Each title gets two header margins plus room for the sort mark.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) +
                        style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
    std::vector<int> widths;
    for (int column = 0; column < m_state.table->grid.columnCount(); ++column) {
        const QString title = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        widths.push_back(header.fontMetrics().horizontalAdvance(title.trimmed()) + margins);
    }
    return widths;
}

void DeviceGrid::applyColumnShares(const std::vector<float>& shares) {
    // The vertical scroll bar is always shown here, so the shares divide the width beside it. The viewport
    // itself may not have its new size yet while the window is being laid out.
    const int usable = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() -
                       (m_model.columnCount() > m_state.table->grid.columnCount() ? kPictureColumnWidth : 0);
    // The share-based widths are combined with the title widths, and the result covers only the
    // grid's columns; the picture column's width is left alone.
    const std::vector<int> widths =
        WithMinimumWidths(ResizedColumnWidths(shares, columnWidths(), usable, 0, 1), titleWidths());
    for (std::size_t column = 0; column < widths.size(); ++column) {
        setColumnWidth(static_cast<int>(column), widths[column]);
    }
}

void DeviceGrid::press(MouseButton button, int shift, int column, int row) {
    // A left press on a device row selects the cell before the selection sees the press. Title row
    // 0 and the -1 outside the rows skip that step.
    if (button == MouseButton::Left && row > 0) {
        m_state.selection->selectCell(column, row, m_state.table->grid, *m_state.log);
    }
    m_state.selection->mousePress(button, shift, column, row, *m_state.foundFlag);
    viewport()->update();
}

void DeviceGrid::release(MouseButton button, int shift, int column, int row) {
    m_state.selection->mouseRelease(button, shift, column, row, m_state.table->grid,
                                    *m_state.operationRunning);
    // A release on the title row may have re-sorted the rows, so the model is reloaded and the
    // sort arrow and header are redrawn.
    if (row == 0) {
        m_model.reload();
        showSortOrder();
        horizontalHeader()->viewport()->update();
    }
    viewport()->update();
}

void DeviceGrid::selectFirstRow() {
    // A press and release with no modifiers at column 0, row 1 act as a plain click. Focus is then
    // taken so the arrow keys work at once.
    press(MouseButton::Left, 0, 0, 1);
    release(MouseButton::Left, 0, 0, 1);
    setFocus();
}

void DeviceGrid::titleClicked(int column) {
    if (column >= m_state.table->grid.columnCount()) {
        return;  // pictures have no order
    }
    // The header gives no modifiers, so they are read from the application's current state, with
    // no button counted as held.
    const int shift = ShiftState(QApplication::keyboardModifiers(), Qt::NoButton);
    press(MouseButton::Left, shift, column, 0);
    release(MouseButton::Left, shift, column, 0);
}

namespace {
// Any button other than left or right, such as a side button, counts as the middle button.
MouseButton buttonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        return MouseButton::Left;
    }
    return button == Qt::RightButton ? MouseButton::Right : MouseButton::Middle;
}
}  // namespace

void DeviceGrid::mousePressEvent(QMouseEvent* event) {
    const auto [column, row] = hitTest(event->position().toPoint());
    press(buttonOf(event->button()), ShiftState(event->modifiers(), event->buttons()), column, row);
    event->accept();
}

void DeviceGrid::mouseReleaseEvent(QMouseEvent* event) {
    const auto [column, row] = hitTest(event->position().toPoint());
    release(buttonOf(event->button()), ShiftState(event->modifiers(), event->buttons()), column, row);
    event->accept();
}

void DeviceGrid::mouseMoveEvent(QMouseEvent* event) {
    const auto [column, row] = hitTest(event->position().toPoint());
    // The pointing hand shows only over the IP cell of a device row; titles and empty space keep
    // the arrow.
    viewport()->setCursor(column == kColIp && row > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Every move, with the button held or not, takes the modifier keys as they are now.
    m_state.selection->mouseMove(ShiftState(event->modifiers(), event->buttons()), column, row);
    // A repaint is needed only while the left button is held, when a drag may change what is
    // selected.
    if (event->buttons().testFlag(Qt::LeftButton)) {
        viewport()->update();
    }
}

void DeviceGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double-click as this event, so that press never reaches
    // the selection rules; only the browse request goes out.
    event->accept();
    emit browseRequested();
}

void DeviceGrid::keyPressEvent(QKeyEvent* event) {
    static const std::pair<int, ArrowKey> kArrows[] = {{Qt::Key_Up, ArrowKey::Up},
                                                       {Qt::Key_Down, ArrowKey::Down},
                                                       {Qt::Key_Left, ArrowKey::Left},
                                                       {Qt::Key_Right, ArrowKey::Right}};
    for (const auto& [key, arrow] : kArrows) {
        if (event->key() == key) {
            const int shift = ShiftState(event->modifiers(), Qt::NoButton);
            // The row count passed includes the title row, the same count the wheel handler
            // passes.
            m_state.selection->keyDown(arrow, shift, m_state.table->grid.rowCount());
            // Ctrl with an arrow moves the cursor without selecting its row.
            if ((shift & shift_state::kCtrl) == 0) {
                selectCursorRow();
            }
            // The view scrolls to model row cursor - 1, clamped at 0 when the cursor is on the
            // title row.
            scrollTo(m_model.index(std::max(0, m_state.selection->cursorCell().row - 1), 0));
            viewport()->update();
            event->accept();
            return;
        }
    }
    // Keys other than the four arrows get the table view's default handling.
    QTableView::keyPressEvent(event);
}

void DeviceGrid::wheelEvent(QWheelEvent* event) {
    // A sideways wheel or touchpad swipe moves no row.
    if (const int steps = event->angleDelta().y(); steps != 0) {
        // Each event moves by one step in the wheel's direction, however large the delta is.
        m_state.selection->wheel(steps < 0, m_state.table->grid.rowCount());
        selectCursorRow();
        viewport()->update();
    }
    // The default handler still runs, so the view scrolls as well as the cursor moving.
    QTableView::wheelEvent(event);
}

// The arrow keys and the wheel select the cursor's row as the cell selection of a click would.
void DeviceGrid::selectCursorRow() {
    const tRowSelected cursor = m_state.selection->cursorCell();
    // A cursor on the title row selects nothing.
    if (cursor.row > 0) {
        m_state.selection->selectCell(cursor.column, cursor.row, m_state.table->grid, *m_state.log);
    }
}

void DeviceGrid::showSortOrder() {
    const Qt::SortOrder order = m_state.selection->descending() ? Qt::DescendingOrder : Qt::AscendingOrder;
    horizontalHeader()->setSortIndicator(m_state.selection->sortColumn(), order);
}

void DeviceGrid::showRowMarks(bool shown) {
    constexpr int kMarkColumnWidth = 22;
    // The mark column is a fixed 22 px whether it is shown or hidden.
    verticalHeader()->setFixedWidth(kMarkColumnWidth);
    verticalHeader()->setVisible(shown);
}

QImage GridThumbnail(const QImage& picture) {
    // The picture is fitted inside 96 by 54 with its aspect ratio kept: 1920 by 1080 becomes 96 by
    // 54, and 640 by 480 becomes 72 by 54.
    return picture.scaled(kThumbnailWidth, kThumbnailHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void DeviceGrid::showPictureColumn(const std::vector<float>& shares) {
    const bool shown = m_state.pictures != nullptr && m_state.pictures->shown;
    // The row height and word wrap follow the pictures' shown flag before the reload adds or
    // removes the column.
    verticalHeader()->setDefaultSectionSize(shown ? kPictureRowHeight : kRowHeight);
    setWordWrap(shown);
    m_model.reload();
    if (shown) {
        // The picture column's fixed width is set before the shares are applied, matching the 104
        // px that applyColumnShares subtracts.
        setColumnWidth(m_state.table->grid.columnCount(), kPictureColumnWidth);
    }
    applyColumnShares(shares);
}

void DeviceGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The menu request is emitted only while the selection reports a menu attached.
    if (m_state.selection->menuAttached()) {
        emit menuRequested(event->globalPos());
    }
}

}  // namespace nodequest::gui
