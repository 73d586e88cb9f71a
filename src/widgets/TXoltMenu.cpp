/*
 * Paints menus in configurable colours. MenuStyle, a proxy style, catches menu item drawing and
 * sizing, turns each QStyleOptionMenuItem into an Item through itemOf, and hands it to DrawItem or
 * measureItem. It also paints the menu panel, its frame and the empty area itself. AttachMenus
 * installs that style on the owner's menus. DrawItem paints in layers: the background and image
 * column, the selection box, the picture with an optional shadow, the check mark, and then either
 * the separator line or the caption and shortcut. The disabled-image lists let pictureFor swap
 * pictures for disabled items.
 */
#include "TXoltMenu.h"

#include "appshell/MakerAddresses.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace tvx {

namespace {

// Hands the drawing and measuring of menu items to the painter; everything else stays with the
// application's style.
class MenuStyle : public QProxyStyle {
public:
    // The painter is not owned; the style is the painter's child, so it is destroyed no later than
    // the painter.
    explicit MenuStyle(const TXoltMenu* painter) : m_painter(painter) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The cast gives null when the option is not a menu item option, and the element then goes
        // to the base style.
        const auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && menuOption) {
            m_painter->DrawItem(*painter, itemOf(*menuOption, widget), option->rect,
                                option->state & State_Selected);
            return;
        }
        if (element == CE_MenuEmptyArea) {
            painter->fillRect(option->rect, m_painter->BackColor());
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Adjusting by -1 keeps the one-pixel outline inside the rect; for example, with a
        // 100-wide rect starting at x 0 the right edge is drawn at x 99.
        if (element == PE_PanelMenu) {
            painter->fillRect(option->rect, m_painter->BackColor());
            painter->setPen(m_painter->LineColor());
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return;
        }
        if (element == PE_FrameMenu) {
            painter->setPen(m_painter->LineColor());
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && menuOption)
            return m_painter->measureItem(itemOf(*menuOption, widget));
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // These one-pixel panel width and margins leave room for the one-pixel border drawn in
        // drawPrimitive.
        if (metric == PM_MenuPanelWidth) return 1;
        if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    // Returns the widest available icon size among all of the menu's actions, or 0 with no menu or
    // no icons. Every item then gets the same column width.
    static int imageWidthOf(const QMenu* menu) {
        int width = 0;
        if (!menu) return width;
        for (const QAction* action : menu->actions()) {
            const QList<QSize> sizes = action->icon().availableSizes();
            for (const QSize& s : sizes)
                width = std::max(width, s.width());
        }
        return width;
    }

    // The text is split at its first tab, so "Open\tCtrl+O" gives caption "Open" and shortcut
    // "Ctrl+O". An icon is taken at its first available size, or as a square of the column width
    // when it lists no sizes.
    static TXoltMenu::Item itemOf(const QStyleOptionMenuItem& option, const QWidget* widget) {
        TXoltMenu::Item item;
        const auto* menu = qobject_cast<const QMenu*>(widget);
        const qsizetype tab = option.text.indexOf(QLatin1Char('\t'));
        item.caption = tab < 0 ? option.text : option.text.left(tab);
        item.shortcut = tab < 0 ? QString() : option.text.mid(tab + 1);
        item.imageWidth = imageWidthOf(menu);
        if (!option.icon.isNull()) {
            const QList<QSize> sizes = option.icon.availableSizes();
            const QSize size =
                sizes.isEmpty() ? QSize(item.imageWidth, item.imageWidth) : sizes.first();
            item.picture = option.icon.pixmap(size).toImage();
        }
        if (menu) {
            // The action is found by the centre of the item's rect. toInt leaves ok false when the
            // property is absent or does not convert, and imageIndex then stays -1.
            if (const QAction* action = menu->actionAt(option.rect.center())) {
                bool ok = false;
                const int index = action->property(TXoltMenu::ImageIndexProperty).toInt(&ok);
                if (ok) item.imageIndex = index;
            }
        }
        item.enabled = option.state & State_Enabled;
        // A checked state only counts on checkable items.
        item.checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
        item.separator = option.menuItemType == QStyleOptionMenuItem::Separator;
        item.isDefault = option.menuItemType == QStyleOptionMenuItem::DefaultItem;
        item.rightToLeft = option.direction == Qt::RightToLeft;
        return item;
    }

    const TXoltMenu* m_painter;
};

// Draws a figure as a rounded or a plain rectangle, the rounding given as the width and height
// of the corner ellipses.
void drawSelectionBox(QPainter& canvas, QRect rect, TSelectionShape shape, int cx, int cy) {
    // The half-pixel inset puts a one-pixel antialiased pen on pixel centres. The radii are half
    // of cx and cy because those give the width and height of the corner ellipse; for example, 3
    // gives 1.5.
    if (shape == TSelectionShape::ssRoundRect)
        canvas.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), cx / 2.0, cy / 2.0);
    else
        canvas.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

// Colours are seeded from the application palette. The back colour keeps its white default from
// the member initialiser.
TXoltMenu::TXoltMenu(QObject* parent) : QObject(parent) {
    const QPalette palette = QApplication::palette();
    m_imageBackColor = palette.color(QPalette::Button);
    m_lineColor = palette.color(QPalette::Disabled, QPalette::Text);
    m_textColor = palette.color(QPalette::WindowText);
    m_disableTextColor = palette.color(QPalette::Disabled, QPalette::Text);
    m_shadowColor = palette.color(QPalette::Shadow);
    m_checkColor = m_shadowColor;
    m_selectedBackColor = palette.color(QPalette::Highlight);
    m_selectedBorderColor = m_shadowColor;
    m_selectedTextColor = palette.color(QPalette::HighlightedText);
    m_selectedCheckColor = m_shadowColor;
    m_menuBarColor = palette.color(QPalette::Button);
    m_font = QApplication::font("QMenu");
    // The constructor argument is the painter and not a parent, so parenting is set apart; this is
    // what makes the painter delete the style.
    auto* style = new MenuStyle(this);
    style->setParent(this);
    m_style = style;
}

TXoltMenu::~TXoltMenu() = default;

QString TXoltMenu::Homepage() const {
    return MakerHomepage();
}

// findChildren takes the menus that exist now; menus created afterwards keep their own style.
void TXoltMenu::AttachMenus(QWidget* owner) {
    for (QMenu* menu : owner->findChildren<QMenu*>())
        menu->setStyle(m_style);
}

// The picture is returned unchanged for enabled items, for items without an index and for items
// without a picture. Otherwise every list is checked, and a later match overrides an earlier one.
// For example, a 16 x 16 picture with index 2, where lists 1 and 3 both hold a 16 x 16 image at
// index 2, takes list 3's image.
QImage TXoltMenu::pictureFor(const Item& item) const {
    QImage picture = item.picture;
    if (item.enabled || item.imageIndex < 0 || picture.isNull()) return picture;
    for (const QList<QImage>& list : m_disabled) {
        if (item.imageIndex < list.size() && list[item.imageIndex].size() == item.picture.size())
            picture = list[item.imageIndex];
    }
    return picture;
}

// With imageWidth 16, d is 18 and a separator measures 42 x 7. For text, the width is d + 6 plus
// the caption's advance with every '&' removed, plus 24 and the shortcut's advance when there is a
// shortcut, plus 12. The height is the larger of d + 2 and the line count times the font height
// plus 8; for example, one '\r' and a 16-pixel font give 40, against 20.
QSize TXoltMenu::measureItem(const Item& item) const {
    const int d = item.imageWidth + 2;
    if (item.separator) return {d + 24, 7};
    QFont font = m_font;
    font.setBold(item.isDefault);
    const QFontMetrics metrics(font);
    const int lines = int(item.caption.count(QLatin1Char('\r'))) + 1;
    const int textHeight = metrics.height() * lines;
    int width = d + 6 + metrics.horizontalAdvance(QString(item.caption).remove(QLatin1Char('&')));
    if (!item.shortcut.isEmpty()) width += 24 + metrics.horizontalAdvance(item.shortcut);
    return {width + 12, std::max(d + 2, textHeight + 8)};
}

void TXoltMenu::DrawItem(QPainter& canvas, const Item& item, QRect r, bool selected) const {
    // The save here and the restore at the end give the caller's painter back with its pen, brush,
    // font and hints unchanged.
    canvas.save();
    int d = item.imageWidth + 2;
    QImage picture = pictureFor(item);

    // 1. Background and image column.
    if (item.menuBarItem) {
        // A menu bar item without a picture gets no column, so its text starts 6 pixels from the
        // left.
        if (picture.isNull()) d = 0;
        canvas.fillRect(r, m_menuBarColor);
    } else {
        canvas.fillRect(r, m_backColor);
    }
    // QRect::right() is left + width - 1, hence the + 1. For example, left 0, width 100 and d 18
    // put the column at x 82 to 99.
    const QRect column = item.rightToLeft ? QRect(r.right() - d + 1, r.top(), d, r.height())
                                          : QRect(r.left(), r.top(), d, r.height());
    canvas.fillRect(column, m_imageBackColor);
    const QRect textRect =
        item.rightToLeft ? r.adjusted(6, 0, -(d + 6), 0) : r.adjusted(d + 6, 0, -6, 0);

    // 3. Selection.
    canvas.setRenderHint(QPainter::Antialiasing);
    // Separators are never highlighted.
    if (selected && !item.separator) {
        canvas.setPen(m_selectedBorderColor);
        canvas.setBrush(m_selectedBackColor);
        drawSelectionBox(canvas, r, m_selectionShape, m_curvatureX, m_curvatureY);
    }

    // 4. Picture, raised when selected.
    if (!picture.isNull()) {
        // Rectangles here end one pixel past their last pixel, as the drawing rules count them.
        const int right = r.left() + r.width();
        const int bottom = r.top() + r.height();
        const int x = item.rightToLeft ? right - d + 1 : r.left() + 1;
        // Centres a d-high box vertically; for example, top 0, height 24 and d 18 give y 3.
        const int y = (r.top() + bottom - d) / 2;
        if (selected && item.enabled && m_showImageShadow) {
            // SourceIn keeps the picture's alpha and replaces its colour, which gives a silhouette
            // in the shadow colour. The picture is then drawn shifted up and left by the shadow
            // offsets (1, 1 by default), so the silhouette shows below and to the right.
            QImage silhouette = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter shade(&silhouette);
            shade.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shade.fillRect(silhouette.rect(), m_shadowColor);
            shade.end();
            canvas.drawImage(x, y, silhouette);
            canvas.drawImage(x - m_shadowPosX, y - m_shadowPosY, picture);
        } else {
            canvas.drawImage(x, y, picture);
        }
    }

    // 5. Check marks.
    if (item.checked) {
        // With a picture, the check is a box around the image column; without one, it is a tick of
        // two strokes, drawn four times one pixel lower each time to thicken it.
        if (!picture.isNull()) {
            canvas.setPen(selected ? m_selectedCheckColor : m_checkColor);
            canvas.setBrush(Qt::NoBrush);
            drawSelectionBox(canvas, column.adjusted(0, 0, 0, -1), m_selectionShape, m_curvatureX,
                             m_curvatureY);
        } else {
            canvas.setRenderHint(QPainter::Antialiasing, false);
            canvas.setPen(selected ? m_selectedTextColor : m_textColor);
            const QPoint c = column.center();
            for (int i = 0; i < 4; ++i) {
                canvas.drawLine(c.x() - 3, c.y() - 1 + i, c.x() - 1, c.y() + 1 + i);
                canvas.drawLine(c.x() - 1, c.y() + 1 + i, c.x() + 3, c.y() - 3 + i);
            }
        }
    }

    canvas.setRenderHint(QPainter::Antialiasing, false);
    if (item.separator) {
        // 6. A line across the middle of the text area.
        canvas.setPen(m_lineColor);
        // The line runs through the vertical middle of the text area and ends 12 pixels past its
        // right edge.
        const int y = (textRect.top() + textRect.bottom()) / 2;
        canvas.drawLine(textRect.left(), y, textRect.right() + 12, y);
    } else {
        // 7. Caption and shortcut.
        QFont font = m_font;
        font.setBold(item.isDefault);
        canvas.setFont(font);
        canvas.setPen(!item.enabled ? m_disableTextColor
                      : selected    ? m_selectedTextColor
                                    : m_textColor);
        // Turning "\r\n" and lone '\r' into '\n' makes drawText break lines where measureItem
        // counted them.
        const QString caption = QString(item.caption)
                                    .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // TextShowMnemonic turns '&' into an underline instead of showing it, which is why
        // measureItem leaves ampersands out of the width.
        const int align = Qt::AlignVCenter | Qt::TextShowMnemonic;
        canvas.drawText(textRect, align | (item.rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                        caption);
        if (!item.shortcut.isEmpty())
            canvas.drawText(textRect, align | (item.rightToLeft ? Qt::AlignLeft : Qt::AlignRight),
                            item.shortcut);
    }
    canvas.restore();
}

} // namespace tvx
