#pragma once
// A self-painted push button for touch screens: a gradient or plain face, five frame styles
// (the rounded ones also clip the window), two caption lines with their own alignment
// (including characters spread evenly over the width) and an optional picture. A click
// with the mouse (or Esc on a Cancel button, anywhere in its window) sets its dialog's
// result to ModalResult; Enter on the focused button only raises Click. A new button shows
// its name as its caption.

#include <QPixmap>
#include <QWidget>
#include <vector>

class QShortcut;

enum TplButtonStyle { bsNormal, bsFlat, bsFlatNoFrame, bsRoundRect, bsRoundRectNoFrame };
enum TplBtnFrameType { bffFlat, bffEtched, bffBump };
enum TplBtnAlignment { taCenter, taLeft, taRight, taEven };

struct TplBtnCaption {
    QString Caption;
    TplBtnAlignment Alignment = taCenter;
    int Left = 0;    // margins
    int Right = 0;
};

struct TplBtnImage {
    QPixmap Picture;
    int Left = 10;
    int Top = 0;
    bool Visible = true;
    bool TransParent = false;   // pictures are drawn with their own alpha either way
    bool VertCenter = true;
    bool HorzCenter = false;
    void SetLeft(int x) { Left = x; HorzCenter = false; }
    void SetTop(int y) { Top = y; VertCenter = false; }
};

class TplButton : public QWidget {
    Q_OBJECT
public:
    explicit TplButton(QWidget* parent = nullptr);

    TplButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TplButtonStyle style);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool on);
    bool Gradation() const { return FGradation; }
    void SetGradation(bool on) { FGradation = on; update(); }
    QColor GradBeginColor() const { return FGradBegin; }
    void SetGradBeginColor(const QColor& c) { FGradBegin = c; update(); }
    QColor GradEndColor() const { return FGradEnd; }
    void SetGradEndColor(const QColor& c) { FGradEnd = c; update(); }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& c) { FColor = c; update(); }
    bool HasFocus() const { return FHasFocus; }
    void SetHasFocus(bool on);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result) { FModalResult = result; }
    const TplBtnImage& Image() const { return FImage; }
    void SetImage(const TplBtnImage& image) { FImage = image; update(); }
    bool DisableImage() const { return FDisableImage; }
    void SetDisableImage(bool on) { FDisableImage = on; update(); }
    // A new button shows its name (objectName) until a caption is given.
    const TplBtnCaption& CaptionA() const { return FCaptionA; }
    void SetCaptionA(const TplBtnCaption& c) { FCaptionA = c; FCaptionIsName = false; update(); }
    void SetCaptionA(const QString& text) { FCaptionA.Caption = text; FCaptionIsName = false; update(); }
    const TplBtnCaption& CaptionB() const { return FCaptionB; }
    void SetCaptionB(const TplBtnCaption& c) { FCaptionB = c; update(); }
    void SetCaptionB(const QString& text) { FCaptionB.Caption = text; update(); }
    int CaptionLineSpace() const { return FCaptionLineSpace; }
    void SetCaptionLineSpace(int px) { FCaptionLineSpace = px; update(); }
    int CaptionTop() const { return FCaptionTop; }
    void SetCaptionTop(int y) { FCaptionTop = y; update(); }
    bool CaptionVertCenter() const { return FCaptionVertCenter; }
    void SetCaptionVertCenter(bool on) { FCaptionVertCenter = on; update(); }
    TplBtnFrameType FlatFrameType() const { return FFlatFrameType; }
    void SetFlatFrameType(TplBtnFrameType t) { FFlatFrameType = t; update(); }
    int RoundDiameter() const { return FRoundDiameter; }
    void SetRoundDiameter(int d);

    // The full click: the dialog's result (when ModalResult is not 0), then Click.
    void DoClick();

    QSize sizeHint() const override { return {75, 26}; }

signals:
    void Click();
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void UpdateRegion();
    bool RoundStyle() const { return FButtonStyle == bsRoundRect || FButtonStyle == bsRoundRectNoFrame; }
    bool DrawDisabled() const { return !isEnabled() && (FHasFocus || FDisableImage); }

    TplButtonStyle FButtonStyle = bsNormal;
    bool FCancel = false;
    bool FGradation = true;
    QColor FGradBegin{255, 255, 255};
    QColor FGradEnd{192, 192, 192};
    QColor FColor;
    bool FHasFocus = true;
    int FModalResult = 0;
    TplBtnImage FImage;
    bool FDisableImage = false;
    TplBtnCaption FCaptionA, FCaptionB;
    int FCaptionLineSpace = 4;
    int FCaptionTop = 0;
    bool FCaptionVertCenter = true;
    TplBtnFrameType FFlatFrameType = bffFlat;
    int FRoundDiameter = 7;
    bool fgMouseDown = false;
    QShortcut* FCancelKey = nullptr;
    bool FCaptionIsName = true;   // CaptionA follows the name until one is given
};

// The left edges of characters of the given widths spread evenly from left to right: the
// free space is divided among the gaps, the remainder one pixel each to the first gaps; a
// single character is centred.
std::vector<int> EvenCharPositions(const std::vector<int>& widths, int left, int right);
// The grey of a disabled picture's pixel: (r + g + b) / 3 / 2 + 120 in every channel.
QImage GreyedImage(const QImage& image);
