#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

#include <memory>

class QPainter;
class QStyle;
class QWidget;

namespace tvx {

enum class TSelectionShape { ssRect, ssRoundRect };

// A painter for menus drawn in their own colours: an image column at the left, the selection as a
// (rounded) filled box, the default item in bold, shortcuts right-aligned. AttachMenus hands every
// menu of a window to it; DrawItem is the whole look and can paint anywhere.
class TXoltMenu : public QObject {
    Q_OBJECT
public:
    // Dynamic property of a QAction: its index in the menu's image list (the disabled pictures
    // are looked up by it). Absent or negative: the item has no image index.
    static constexpr const char* ImageIndexProperty = "imageIndex";

    // One item as the painter sees it.
    struct Item {
        QString caption;
        QString shortcut;
        QImage picture;     // the item's own or its image list's picture; null for none
        int imageIndex = -1;
        int imageWidth = 0; // width of the menu's image list; the image column is 2 wider
        bool enabled = true;
        bool checked = false;
        bool separator = false;
        bool isDefault = false;
        bool menuBarItem = false;
        bool rightToLeft = false;
    };

    explicit TXoltMenu(QObject* parent = nullptr);
    ~TXoltMenu() override;

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(QColor c) { m_backColor = c; }
    QColor ImageBackColor() const { return m_imageBackColor; }
    void SetImageBackColor(QColor c) { m_imageBackColor = c; }
    QColor LineColor() const { return m_lineColor; }
    void SetLineColor(QColor c) { m_lineColor = c; }
    QColor TextColor() const { return m_textColor; }
    void SetTextColor(QColor c) { m_textColor = c; }
    QColor DisableTextColor() const { return m_disableTextColor; }
    void SetDisableTextColor(QColor c) { m_disableTextColor = c; }
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(QColor c) { m_shadowColor = c; }
    QColor CheckColor() const { return m_checkColor; }
    void SetCheckColor(QColor c) { m_checkColor = c; }
    QColor SelectedBackColor() const { return m_selectedBackColor; }
    void SetSelectedBackColor(QColor c) { m_selectedBackColor = c; }
    QColor SelectedBorderColor() const { return m_selectedBorderColor; }
    void SetSelectedBorderColor(QColor c) { m_selectedBorderColor = c; }
    QColor SelectedTextColor() const { return m_selectedTextColor; }
    void SetSelectedTextColor(QColor c) { m_selectedTextColor = c; }
    QColor SelectedCheckColor() const { return m_selectedCheckColor; }
    void SetSelectedCheckColor(QColor c) { m_selectedCheckColor = c; }
    QColor MenuBarColor() const { return m_menuBarColor; }
    void SetMenuBarColor(QColor c) { m_menuBarColor = c; }
    TSelectionShape SelectionShape() const { return m_selectionShape; }
    void SetSelectionShape(TSelectionShape shape) { m_selectionShape = shape; }
    int CurvatureX() const { return m_curvatureX; }
    void SetCurvatureX(int v) { m_curvatureX = v; }
    int CurvatureY() const { return m_curvatureY; }
    void SetCurvatureY(int v) { m_curvatureY = v; }
    int ShadowPosX() const { return m_shadowPosX; }
    void SetShadowPosX(int v) { m_shadowPosX = v; }
    int ShadowPosY() const { return m_shadowPosY; }
    void SetShadowPosY(int v) { m_shadowPosY = v; }
    const QFont& Font() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    bool ShowImageShadow() const { return m_showImageShadow; }
    void SetShowImageShadow(bool on) { m_showImageShadow = on; }
    // Pictures for disabled items, one list per picture size; an item takes the picture of its
    // image index from the last list whose pictures have its picture's size.
    const QList<QImage>& DisableImagesSize1() const { return m_disabled[0]; }
    void SetDisableImagesSize1(const QList<QImage>& list) { m_disabled[0] = list; }
    const QList<QImage>& DisableImagesSize2() const { return m_disabled[1]; }
    void SetDisableImagesSize2(const QList<QImage>& list) { m_disabled[1] = list; }
    const QList<QImage>& DisableImagesSize3() const { return m_disabled[2]; }
    void SetDisableImagesSize3(const QList<QImage>& list) { m_disabled[2] = list; }
    QString Homepage() const;

    // Every menu the owner holds is drawn by this painter from now on.
    void AttachMenus(QWidget* owner);
    void DrawItem(QPainter& canvas, const Item& item, QRect rect, bool selected) const;
    QSize measureItem(const Item& item) const;
    // The picture an item shows: a disabled item with an image index may swap it (see above).
    QImage pictureFor(const Item& item) const;

private:
    QColor m_backColor = Qt::white;
    QColor m_imageBackColor;
    QColor m_lineColor;
    QColor m_textColor;
    QColor m_disableTextColor;
    QColor m_shadowColor;
    QColor m_checkColor;
    QColor m_selectedBackColor;
    QColor m_selectedBorderColor;
    QColor m_selectedTextColor;
    QColor m_selectedCheckColor;
    QColor m_menuBarColor;
    TSelectionShape m_selectionShape = TSelectionShape::ssRoundRect;
    int m_curvatureX = 3;
    int m_curvatureY = 3;
    int m_shadowPosX = 1;
    int m_shadowPosY = 1;
    QFont m_font;
    bool m_showImageShadow = true;
    QList<QImage> m_disabled[3];
    QStyle* m_style = nullptr; // owned through QObject parenthood
};

} // namespace tvx
