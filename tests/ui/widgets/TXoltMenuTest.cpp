// The menu painter: colours of the parts of an item, pictures, check marks, separators, and
// menus drawn through it.

#include "widgets/TXoltMenu.h"

#include <QMenu>
#include <QPainter>
#include <QTest>

using tvx::TXoltMenu;

namespace {

// Every item is drawn in a 200 x 26 rectangle at the origin, so the checked coordinates are item
// coordinates.
const QRect ItemRect(0, 0, 200, 26);

TXoltMenu& camera(TXoltMenu& menu) {
    // The camera window's colours.
    menu.SetBackColor(QColor(192, 192, 192));
    menu.SetImageBackColor(QColor(128, 128, 128));
    menu.SetLineColor(QColor(128, 128, 128));
    menu.SetTextColor(Qt::black);
    menu.SetShadowColor(Qt::black);
    menu.SetSelectedBackColor(Qt::black);
    menu.SetSelectedBorderColor(Qt::black);
    menu.SetSelectedTextColor(Qt::white);
    menu.SetCurvatureX(5);
    menu.SetCurvatureY(10);
    menu.SetShowImageShadow(false);
    return menu;
}

QImage draw(const TXoltMenu& menu, const TXoltMenu::Item& item, bool selected) {
    QImage image(ItemRect.size(), QImage::Format_RGB32);
    // Magenta marks any pixel that DrawItem leaves unpainted.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    menu.DrawItem(painter, item, ItemRect, selected);
    return image;
}

QImage solid(QSize size, QColor colour) {
    // ARGB32 gives the picture an alpha channel, and filling with an opaque colour makes every
    // pixel opaque.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

int countColour(const QImage& image, QRect area, QColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

// Smoothed text has few pixels of exactly its colour: count those close to it.
int countNear(const QImage& image, QRect area, QColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A summed channel distance under 90 counts anti-aliased text pixels; for black, the
            // 192-grey background scores 576 and is not counted.
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) <
                 90;
        }
    }
    return n;
}

} // namespace

class TXoltMenuTest : public QObject {
    Q_OBJECT
private slots:
    void backgroundsAndSelection() {
        TXoltMenu menu;
        camera(menu);
        TXoltMenu::Item item;
        item.caption = QStringLiteral("Options");
        item.imageWidth = 24;
        QImage image = draw(menu, item, false);
        QCOMPARE(image.pixelColor(5, 13), QColor(128, 128, 128)); // image column, 26 wide
        QCOMPARE(image.pixelColor(25, 13), QColor(128, 128, 128));
        // x = 26 is the first pixel past the 26-wide column, so it has the menu's back colour.
        QCOMPARE(image.pixelColor(26, 13), QColor(192, 192, 192));
        QCOMPARE(image.pixelColor(190, 2), QColor(192, 192, 192));
        // The band starts at x = 32, where the text area begins after the column (26 + 6).
        QVERIFY(countNear(image, QRect(32, 0, 100, 26), Qt::black) > 10); // the caption
        image = draw(menu, item, true);
        QCOMPARE(image.pixelColor(5, 13), QColor(Qt::black)); // selection covers the column
        QCOMPARE(image.pixelColor(190, 13), QColor(Qt::black));
        QVERIFY(countNear(image, QRect(32, 0, 100, 26), Qt::white) > 10);
        // Rounded corners leave the corner pixel to the background.
        QCOMPARE(image.pixelColor(0, 0), QColor(128, 128, 128));
    }

    void disabledTextColour() {
        TXoltMenu menu;
        camera(menu);
        menu.SetDisableTextColor(QColor(0, 0, 255));
        TXoltMenu::Item item;
        item.caption = QStringLiteral("Help");
        item.enabled = false;
        const QImage image = draw(menu, item, false);
        // A disabled caption is drawn in the disable colour, and no near-black pixels means the
        // normal text colour is not used at all.
        QVERIFY(countNear(image, ItemRect, QColor(0, 0, 255)) > 5);
        QCOMPARE(countNear(image, ItemRect, Qt::black), 0);
    }

    void defaultItemIsBold() {
        TXoltMenu menu;
        TXoltMenu::Item item;
        item.caption = QStringLiteral("Take Photo");
        // The default item must measure wider, as its caption is measured in bold.
        const int normal = menu.measureItem(item).width();
        item.isDefault = true;
        QVERIFY(menu.measureItem(item).width() > normal);
    }

    void separatorLine() {
        TXoltMenu menu;
        camera(menu);
        menu.SetLineColor(QColor(0, 128, 0));
        TXoltMenu::Item item;
        item.separator = true;
        item.imageWidth = 24;
        const QImage image = draw(menu, item, false);
        const int y = 12; // middle of 0..25
        QCOMPARE(image.pixelColor(32, y), QColor(0, 128, 0));  // text area starts at 26 + 6
        QCOMPARE(image.pixelColor(199, y), QColor(0, 128, 0)); // runs past the right edge
        QCOMPARE(image.pixelColor(31, y), QColor(192, 192, 192));
        // The row above the middle keeps the back colour, so the line is one pixel thick.
        QCOMPARE(image.pixelColor(100, y - 1), QColor(192, 192, 192));
    }

    void pictureAndRaisedLook() {
        TXoltMenu menu;
        camera(menu);
        TXoltMenu::Item item;
        item.caption = QStringLiteral("Take Photo");
        item.imageWidth = 24;
        item.picture = solid(QSize(24, 24), Qt::red);
        // Placed at left + 1, top (0 + 26 - 26) / 2 = 0.
        QImage image = draw(menu, item, false);
        QCOMPARE(image.pixelColor(1, 0), QColor(Qt::red));
        QCOMPARE(image.pixelColor(24, 23), QColor(Qt::red));
        // The 24-wide picture covers x = 1 to 24, so x = 25 shows the column colour.
        QCOMPARE(image.pixelColor(25, 23), QColor(128, 128, 128));
        image = draw(menu, item, true);
        QCOMPARE(image.pixelColor(24, 23), QColor(Qt::red)); // without the shadow switch
        menu.SetShowImageShadow(true);
        menu.SetShadowColor(QColor(0, 0, 200));
        image = draw(menu, item, true);
        // The picture moves up and left by one; its shadow stays at the old place.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
        // (24, 23), the old lower-right pixel of the picture, now shows the shadow colour, and
        // (23, 22) is the moved picture's corner.
        QCOMPARE(image.pixelColor(24, 23), QColor(0, 0, 200));
        QCOMPARE(image.pixelColor(23, 22), QColor(Qt::red));
    }

    void disabledPictures_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("imageIndex");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("enabled keeps its picture") << true << 1 << QColor(Qt::red);
        // Size1 and Size3 both have a 16 x 16 entry at index 1 and Size3's green is expected;
        // Size2 has no entry at that index.
        QTest::newRow("disabled: last matching list wins") << false << 1 << QColor(Qt::green);
        // Index 5 is past every list, so the item keeps its own red picture.
        QTest::newRow("disabled, index past the lists") << false << 5 << QColor(Qt::red);
        QTest::newRow("disabled without an image index") << false << -1 << QColor(Qt::red);
    }
    void disabledPictures() {
        QFETCH(bool, enabled);
        QFETCH(int, imageIndex);
        QFETCH(QColor, expected);
        TXoltMenu menu;
        const QImage grey = solid(QSize(16, 16), Qt::gray);
        menu.SetDisableImagesSize1({grey, solid(QSize(16, 16), Qt::blue)});
        menu.SetDisableImagesSize2({solid(QSize(24, 24), Qt::yellow)}); // wrong size
        menu.SetDisableImagesSize3({grey, solid(QSize(16, 16), Qt::green)});
        TXoltMenu::Item item;
        item.picture = solid(QSize(16, 16), Qt::red);
        item.enabled = enabled;
        item.imageIndex = imageIndex;
        // pictureFor returns the picture chosen for the item, checked here at its top-left pixel.
        QCOMPARE(menu.pictureFor(item).pixelColor(0, 0), expected);
    }

    void checkMarkWithoutPicture() {
        TXoltMenu menu;
        camera(menu);
        TXoltMenu::Item item;
        item.caption = QStringLiteral("Load on Startup");
        item.imageWidth = 24;
        item.checked = true;
        const QImage image = draw(menu, item, false);
        // Four strokes around the column's centre (12, 12): 3 rows above, 4 below.
        QVERIFY(countColour(image, QRect(0, 0, 26, 26), Qt::black) >= 20);
        // Rows 0 to 7 and 17 to 25 hold no black, so the mark stays within rows 8 to 16 of the
        // column.
        QCOMPARE(countColour(image, QRect(0, 0, 26, 8), Qt::black), 0);
        QCOMPARE(countColour(image, QRect(0, 17, 26, 9), Qt::black), 0);
    }

    void attachedMenusAreDrawnInItsColours() {
        QWidget owner;
        auto* menu = new QMenu(&owner);
        menu->addAction(QStringLiteral("Take Photo"));
        menu->addSeparator();
        menu->addAction(QStringLiteral("Exit"));
        TXoltMenu painter;
        camera(painter);
        painter.AttachMenus(&owner);
        // AttachMenus gives the owner's menu a style other than the owner's, and the grab below
        // shows whether that style draws in the camera colours.
        QVERIFY(menu->style() != owner.style());
        const QImage image = menu->grab().toImage();
        // More than ten rows' worth of 192-grey pixels shows that the back colour fills the menu.
        QVERIFY(countColour(image, image.rect(), QColor(192, 192, 192)) > image.width() * 10);
        // 128-grey is both the image column colour and the line colour, so either one adds to this
        // count.
        QVERIFY(countColour(image, image.rect(), QColor(128, 128, 128)) > 20);
    }
};

QTEST_MAIN(TXoltMenuTest)
#include "TXoltMenuTest.moc"
