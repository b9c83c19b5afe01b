// The transparent-colour picker, clicked as a user would.

#include <QLabel>
#include <QPointer>
#include <QtTest>

#include "ui/settings/MaskColourPicker.h"

using namespace ostrelay;

// Each test builds its own picker on the 20 x 10 picture below and drives it through mouse clicks
// or its click handlers.
class FrmPicTest : public QObject {
  Q_OBJECT

  // Left blue, right green, 20 x 10.
  static QImage Picture() {
    // Columns 0 to 9 are blue and columns 10 to 19 are green, so a point's half decides its
    // colour.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 10; ++y)
      for (int x = 10; x < 20; ++x) image.setPixel(x, y, qRgb(0, 255, 0));
    return image;
  }

 private Q_SLOTS:
  void picks_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<QList<uint>>("picked");
    // The blue pixel at (3, 3) is expected as 0xFF0000, so WinColor keeps blue in its high byte
    // and red in its low byte.
    QTest::addRow("watermark, one pick") << 1 << QList<QPoint>{{3, 3}} << QList<uint>{0xFF0000u};
    // Every click reaches the callback, so two clicks give two entries in order, the second from
    // the green half.
    QTest::addRow("logo, the last pick wins")
        << 2 << QList<QPoint>{{3, 3}, {15, 5}} << QList<uint>{0xFF0000u, 0x00FF00u};
    QTest::addRow("no window for mode 0") << 0 << QList<QPoint>{{3, 3}} << QList<uint>{};
    QTest::addRow("no window for mode 3") << 3 << QList<QPoint>{{3, 3}} << QList<uint>{};
  }
  void picks() {
    QFETCH(int, mode);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(QList<uint>, picked);
    MaskColourPicker picker;
    QList<uint> got;
    picker.SetPickerMode(int16_t(mode), [&got](WinColor c) { got << c; });
    picker.ShowPicture(Picture());
    picker.show();
    // The 20 x 10 picture plus 2 on each side gives 24 x 14.
    QCOMPARE(picker.size(), QSize(24, 14));  // the picture box with its frame of 2
    auto* box = picker.findChild<QLabel*>(QStringLiteral("Picture1"));
    // Adding (2, 2) moves each picture point past the frame, so the click lands on that picture
    // pixel.
    for (const QPoint& p : clicks) QTest::mouseClick(box, Qt::LeftButton, {}, p + QPoint(2, 2));
    QCOMPARE(got, picked);
    QVERIFY(picker.isVisible());  // a left click leaves the picker open
  }

  // Outside the drawn picture the box's own background colour is picked.
  void pointOutsideThePictureGivesTheBackground() {
    MaskColourPicker picker;
    picker.ShowPicture(Picture());
    auto* box = picker.findChild<QLabel*>(QStringLiteral("Picture1"));
    const WinColor background = FromQColor(box->palette().color(box->backgroundRole()));
    // x = -1 and x = 20 fall outside columns 0 to 19, while (19, 9) is the last pixel inside and
    // is green.
    QCOMPARE(picker.PointColour(-1, 0), background);
    QCOMPARE(picker.PointColour(20, 3), background);
    QCOMPARE(picker.PointColour(19, 9), WinColor(0x00FF00));
    WinColor got = 1;
    picker.SetPickerMode(1, [&got](WinColor c) { got = c; });
    // x = 25 lies past the picture's width of 20, so the click picks the background.
    picker.ClickPicture(Qt::LeftButton, 25, 3);
    QCOMPARE(got, background);
  }

  void rightClickCloses_data() {
    QTest::addColumn<bool>("onPicture");
    QTest::addRow("on the picture") << true;
    QTest::addRow("on the window") << false;
  }
  void rightClickCloses() {
    QFETCH(bool, onPicture);
    QPointer<MaskColourPicker> picker = new MaskColourPicker;
    // With WA_DeleteOnClose a close deletes the picker, and the QPointer turns null when that
    // happens.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    bool picked = false;
    picker->SetPickerMode(1, [&picked](WinColor) { picked = true; });
    picker->ShowPicture(Picture());
    picker->show();
    if (onPicture) {
      QTest::mouseClick(picker->findChild<QLabel*>(QStringLiteral("Picture1")), Qt::RightButton, {},
                        QPoint(4, 4));
    } else {
      // The picture box fills the window; the window's own handler is reached directly.
      picker->ClickWindow(Qt::LeftButton);
      QVERIFY(picker->isVisible());
      picker->ClickWindow(Qt::RightButton);
    }
    // QTRY_VERIFY polls because the deletion is deferred to the event loop.
    QTRY_VERIFY(picker.isNull());
    QVERIFY(!picked);
  }
};

QTEST_MAIN(FrmPicTest)
#include "tst_maskcolourpicker.moc"
