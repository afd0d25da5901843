/*
 * Shows one table of the floor as a tile and turns clicks and drags on it into a signal or a move
 * of the party. RoomDataDisplay collects the table's state, BuildRoomView decides what is to be
 * seen, and Apply carries that to the widgets. The widgets are made by Build on the first
 * RoomDataDisplay, so code that can run earlier tests for null. FView holds the view last applied;
 * the next Apply compares cast names with it, and drops are accepted by its panel colour.
 */
#include "floor/RoomForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "floor/PanelPalette.h"
#include "floor/ScreenAction.h"
#include "model/ChargePresetDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

const QString MovePrompt = u"移動先のテーブルをクリックしてください"_s;

// The two small marks, drawn here rather than shipped as pictures, once for all tiles.
QPixmap Picture(const QString& key, QPixmap (*draw)())
{
    QPixmap p;
    // QPixmapCache may drop an entry at any time, so a miss simply draws again. The cache serves
    // the whole application, so keys have to be unique beyond this tile.
    if (!QPixmapCache::find(key, &p)) {
        p = draw();
        QPixmapCache::insert(key, p);
    }
    return p;
}

QPixmap ChargeStopPicture()
{
    // The same 25 by 25 that Build fixes for the label. Disc and bar are both centred on 12.5,
    // 12.5.
    QPixmap p(25, 25);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(220, 0, 0));
    g.setPen(QPen(Qt::white, 2));
    g.drawEllipse(QRectF(1.5, 1.5, 22, 22));
    g.fillRect(QRectF(6, 10.5, 13, 4), Qt::white);
    return p;
}

QPixmap MemoPicture()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(255, 255, 200));
    g.drawRect(1, 0, 13, 15);
    // Gives three lines, at 4, 7 and 10.
    for (int y = 4; y <= 12; y += 3)
        g.drawLine(4, y, 11, y);
    return p;
}

void SetPixelFont(QWidget* w, int height, bool bold = false)
{
    QFont f = w->font();
    // A very low tile makes the computed heights zero or negative, which Qt does not accept as a
    // pixel size.
    f.setPixelSize(std::max(1, height));
    f.setBold(bold);
    w->setFont(f);
}

// A label as tall as its font height, the text centred in it: the rows of the tile stack at
// font-height steps, whatever line spacing the installed font adds.
void FitLabel(QLabel* l)
{
    // Expects a font set through SetPixelFont: for one sized in points pixelSize() is -1, and the
    // label would end up one pixel high.
    l->adjustSize();
    l->resize(l->width(), std::max(1, l->font().pixelSize()));
}

// The text and background colours of an element. An element without a background of its own
// leaves the panel showing through.
void SetColors(QWidget* w, const QColor& text, const QColor& background)
{
    const QColor fill = background.isValid() ? background : QColor(Qt::transparent);
    const QPalette& now = w->palette();
    // The attribute test separates a palette set here from an inherited one. Inherited colours may
    // happen to match now, but would change with the parent's.
    if (w->testAttribute(Qt::WA_SetPalette) && now.color(QPalette::WindowText) == text
        && now.color(QPalette::Text) == text && now.color(QPalette::Window) == fill && now.color(QPalette::Base) == fill
        && w->autoFillBackground() == background.isValid())
        return;   // a minute's redraw mostly changes texts only
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Window, fill);
    p.setColor(QPalette::Base, fill);
    w->setPalette(p);
    w->setAutoFillBackground(background.isValid());
}

void SetColors(QWidget* w, const TRoomElement& e) { SetColors(w, e.Color, e.Background); }

// A one-line text field of the tile with an optional 1-px border of its own drawing. A label
// that lays its text out as a frameless read-only line edit does: a full floor makes two per
// tile, and an edit's text machinery cost more than the rest of the tile at the start.
class TTileField : public QLabel {
public:
    explicit TTileField(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SetMargins();
    }

    // An invalid colour: no border.
    void SetBorder(const QColor& color)
    {
        if (color == FBorder) return;
        FBorder = color;
        SetMargins();
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (!FBorder.isValid()) return;
        QPainter p(this);
        p.setPen(FBorder);
        // A one-pixel outline is drawn on the far edge of the rectangle, so without the -1 the
        // right and bottom sides would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // Inside the border, the margins a line edit keeps around its text.
    void SetMargins()
    {
        // The border takes one pixel and the margins grow by the same, 3 and 2 instead of 2 and 1,
        // so the text keeps its distance from it.
        const int m = FBorder.isValid() ? 1 : 0;
        setContentsMargins(m + 2, m + 1, m + 2, m + 1);
    }

    QColor FBorder;
};

} // namespace

TRoomForm::TRoomForm(int rptr, int roomNumber, const QString& roomName, const TFloorDisplay& display,
                     TRoomInfoDataModule& rooms, const TChargePresetDataModule& charges, QWidget* parent)
    : QWidget(parent), RoomNameBuf(roomName), FRptr(rptr), FDisplay(display), FRooms(rooms), FCharges(charges),
      FRoomNumber(roomNumber), FCastNameFontSize(LocalPreset.CastNameFontSize)
{
    setObjectName(u"RoomForm"_s);
    setAcceptDrops(true);
    // RoomPanel does not exist yet, so this size lays nothing out; Build does that for whatever
    // size the tile has by then.
    resize(180, 143);
}

void TRoomForm::Build()
{
    // RoomPanel doubles as the sign that the tile is built. RoomDataDisplay calls this every time,
    // so a second call has to do nothing.
    if (RoomPanel) return;
    RoomPanel = new QFrame(this);
    RoomPanel->setObjectName(u"RoomPanel"_s);
    RoomPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    RoomPanel->setLineWidth(2);
    RoomPanel->setProperty("Tag", FRptr);

    auto label = [this](const char* name) {
        auto* l = new QLabel(RoomPanel);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    auto field = [this](const char* name) {
        auto* e = new TTileField(RoomPanel);
        e->setObjectName(QString::fromLatin1(name));
        e->setFocusPolicy(Qt::NoFocus);
        e->setAcceptDrops(false);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        return e;
    };
    RoomNumber = label("RoomNumber");
    RoomNumber->setText(QString::number(FRoomNumber));
    RoomName = label("RoomName");
    Person = label("Person");
    MemoImage = label("MemoImage");
    MemoImage->setPixmap(Picture(u"orvan-tile-memo"_s, MemoPicture));
    MemoImage->setFixedSize(16, 16);
    AccompanyLabel = label("AccompanyLabel");
    AccompanyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ChargeStopMark = label("ChargeStopMark");
    ChargeStopMark->setPixmap(Picture(u"orvan-tile-charge-stop"_s, ChargeStopPicture));
    ChargeStopMark->setFixedSize(25, 25);
    StayTime = field("StayTime");
    StayTime->setAlignment(Qt::AlignCenter);
    // StayTime and Memo are used as plain labels elsewhere; the cast holds because field() makes a
    // TTileField. Apply relies on the same for Memo.
    static_cast<TTileField*>(StayTime)->SetBorder(QColor(128, 128, 128));
    Memo = field("Memo");
    ReserveConfirm = label("ReserveConfirm");
    // Hidden explicitly, or showing the panel would show them too before Apply has decided.
    for (QWidget* w : std::initializer_list<QWidget*>{MemoImage, ChargeStopMark, StayTime, Memo, ReserveConfirm})
        w->hide();

    // Clicks are taken from every element, so that none selects text or keeps them.
    for (QWidget* w : std::initializer_list<QWidget*>{RoomPanel, RoomNumber, RoomName, Person, MemoImage, AccompanyLabel,
                                                      ChargeStopMark, StayTime, Memo, ReserveConfirm})
        w->installEventFilter(this);
    // Laid out for the cell the floor gave the tile: its first texts are fitted in their own fonts.
    FormResize();
}

void TRoomForm::SetPreset(int roomNumber, const QString& roomName)
{
    FRoomNumber = roomNumber;
    // Before Build there is no label, and Build takes the number from FRoomNumber. A new name is
    // only stored here and appears with the next RoomDataDisplay.
    if (RoomNumber) RoomNumber->setText(QString::number(roomNumber));
    RoomNameBuf = roomName;
}

void TRoomForm::RoomDataDisplay()
{
    Build();
    TRoomInfoDataModule& rooms = FRooms;
    TRoomViewInput in;
    rooms.GetRoomInfo(FRptr, in.Info);
    in.RoomName = RoomNameBuf;
    in.ReserveStart = FReserveStart;
    in.DisplayItem = FDisplay.RoomDisplayItem;
    in.Now = TClock::Now();
    const TRoomCondition c = in.Info.Condition;
    // Guest data is read for these three states only; for the others the input keeps its initial
    // values.
    if (c == rcStaying || c == rcAfterCheck || c == rcStandBy) {
        const TLateInEarlyOutList& guests = rooms.GetLateInEarlyOutList(FRptr);
        in.MaxSetCount = guests.MaxSetCount();
        in.CurrentPerson = guests.CurrentPerson(QDateTime());
        in.HasMemo = !rooms.GetRoomMemo(FRptr).isEmpty();
        // The first rank of the first guest set stands for the table. Each emptiness test guards
        // the Get(0) that follows it, so the order of the conditions matters.
        if (in.DisplayItem == rdChargeRank && !guests.IsEmpty() && !guests.Get(0)->SetChargeRankList.IsEmpty())
            in.ChargeRankName =
                FCharges.GetChargeRankName(guests.Get(0)->SetChargeRankList.Get(0)->ChargeRank);
        // The display's lists are indexed by table, so they have to reach at least to FRptr before
        // a tile is redrawn.
        in.CastNames = FDisplay.CastNameLists[size_t(FRptr)];
        in.BilledAmount = FDisplay.BilledAmounts[size_t(FRptr)];
    }
    Apply(BuildRoomView(in));
}

void TRoomForm::SetReserveStart(const QDateTime& start)
{
    // The reservation check sets every tile, most to what they had.
    if (start == FReserveStart) return;
    // Stored before the redraw, which reads it.
    FReserveStart = start;
    RoomDataDisplay();
}

void TRoomForm::Apply(const TRoomView& v)
{
    auto text = [this](QLabel* l, const TRoomElement& e) {
        l->setText(e.Text);
        if (l != StayTime && l != Memo) FitLabel(l);   // the fields keep their size
        if (e.Visible) SetColors(l, e);   // a hidden element's colours are set when it shows
        l->setVisible(e.Visible);
    };
    text(RoomName, v.Name);
    // The full name is kept apart from the label, whose text PlaceNameRow may shorten.
    FNameText = v.Name.Text;
    text(AccompanyLabel, v.Accompany);
    text(Person, v.Person);
    text(StayTime, v.StayTime);
    text(Memo, v.Memo);
    text(ReserveConfirm, v.Reserve);
    // Bold changes the text width, so the label is fitted again after the font.
    if (Person->font().bold() != v.PersonBold) {
        SetPixelFont(Person, Person->font().pixelSize(), v.PersonBold);
        FitLabel(Person);
    }
    ChargeStopMark->setVisible(v.ChargeStopVisible);
    // Comes after the texts and visibility of the accompany label and the charge stop mark,
    // because the room left for the name depends on both.
    PlaceNameRow();
    MemoImage->setVisible(v.MemoImageVisible);
    // The edit has to exist before ShowCastNames fills it.
    if (v.CastNamesVisible) MakeCastNameEdit();
    if (CastNameEdit) CastNameEdit->setVisible(v.CastNamesVisible);
    // The edit is refilled only when names or colours differ, or when names were not showing
    // before: while hidden, FView can take on names the edit never received. The size test must
    // come before std::equal, which reads as many entries from the second list as the first one
    // has.
    if (v.CastNamesVisible && (v.CastNames.size() != FView.CastNames.size() || !FView.CastNamesVisible ||
                               !std::equal(v.CastNames.begin(), v.CastNames.end(), FView.CastNames.begin(),
                                           [](const TCastName& a, const TCastName& b) {
                                               return a.Name == b.Name && a.Color == b.Color;
                                           })))
        ShowCastNames(v.CastNames);

    if (RoomPanel->palette().color(QPalette::Window) != v.Panel) SetPanelColor(RoomPanel, v.Panel);
    SetColors(RoomNumber, v.NumberColor, QColor());
    static_cast<TTileField*>(Memo)->SetBorder(v.MemoBorder ? QColor(Qt::black) : QColor());
    // Stored last, since the comparison of the cast names needs the previous view.
    FView = v;
}

// Makes the edit only when a table first has names to show. It can come long after the layout, so
// it takes its place from FCastNameRect, which FormResize keeps current even while there is no
// edit.
void TRoomForm::MakeCastNameEdit()
{
    if (CastNameEdit) return;
    CastNameEdit = new QTextEdit(RoomPanel);
    CastNameEdit->setObjectName(u"CastNameEdit"_s);
    CastNameEdit->setReadOnly(true);
    CastNameEdit->setFrameShape(QFrame::NoFrame);
    CastNameEdit->setFocusPolicy(Qt::NoFocus);
    CastNameEdit->setAcceptDrops(false);
    CastNameEdit->setContextMenuPolicy(Qt::NoContextMenu);
    CastNameEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    CastNameEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CastNameEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CastNameEdit->setTextInteractionFlags(Qt::NoTextInteraction);
    CastNameEdit->document()->setDocumentMargin(1);
    SetColors(CastNameEdit, Qt::black, Qt::white);
    // In a scroll area the viewport receives the mouse events, so a filter on the edit itself
    // would miss the clicks.
    CastNameEdit->viewport()->installEventFilter(this);
    CastNameEdit->setGeometry(FCastNameRect);
    CastNameEdit->stackUnder(Memo);   // the place it would have had among the elements
    SetLineSpace();
}

void TRoomForm::ShowCastNames(const TCastNameList& names)
{
    CastNameEdit->clear();
    QTextCursor cursor(CastNameEdit->document());
    QTextCharFormat format;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // The format is shared by the whole loop, so the comma has to be set back to black or
            // it would take the colour of the name before it.
            format.setForeground(QColor(Qt::black));
            cursor.insertText(u","_s, format);
        }
        format.setForeground(names[i].Color);
        cursor.insertText(names[i].Name, format);
    }
    // Applied after the insertion so that the line height covers the new text.
    SetLineSpace();
}

int TRoomForm::CastNameTextHeight() const
{
    // A size other than zero is a fixed setting and overrides the fitting below.
    if (FCastNameFontSize != 0) return FCastNameFontSize;
    const int half = FCastNameRect.height() / 2;
    // Two lines fit the height, but where fewer than five characters would fit across, three
    // smaller lines are used. A 71 by 44 area has half = 22 and 71 / 22 = 3, so the text is 14
    // high; at 120 wide it would be 22.
    if (half > 0 && FCastNameRect.width() / half < 5) return std::max(1, FCastNameRect.height() / 3);
    return std::max(1, half);
}

int TRoomForm::GetCastNameFontSize() const
{
    return CastNameTextHeight();
}

// Can be called before there is an edit: the size is kept, and MakeCastNameEdit applies it through
// SetLineSpace.
void TRoomForm::SetCastNameFontSize(int size)
{
    FCastNameFontSize = size;
    SetLineSpace();
    update();
}

void TRoomForm::SetLineSpace()
{
    if (!CastNameEdit) return;
    const int height = CastNameTextHeight();
    QFont font = CastNameEdit->font();
    font.setPixelSize(height);
    CastNameEdit->document()->setDefaultFont(font);
    QTextCursor cursor(CastNameEdit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    // A fixed line height makes the lines independent of the spacing the font would add, which the
    // division in CastNameTextHeight counts on.
    block.setLineHeight(height + 2, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(block);
    // Drops the selection that was needed for the formatting, which would otherwise be shown, and
    // brings the view back to the top.
    cursor.movePosition(QTextCursor::Start);
    CastNameEdit->setTextCursor(cursor);
}

void TRoomForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (RoomPanel) FormResize();
}

void TRoomForm::FormResize()
{
    FSized = true;
    RoomPanel->setGeometry(rect());
    const int b = RoomPanel->lineWidth();
    const int H = height(), W = width();
    // Heights are fractions of what is left inside the frame. At 180 by 143 with a line width of 2
    // that is 135, giving 33, 27 and 22.
    const int h4 = (H - 4 * b) / 4, h5 = (H - 4 * b) / 5, h6 = (H - 4 * b) / 6;

    SetPixelFont(RoomNumber, h4, true);
    FitLabel(RoomNumber);
    RoomNumber->move(2 * b, 2 * b);
    SetPixelFont(RoomName, h6);
    RoomName->move(2 * b, RoomNumber->y() + h4);
    SetPixelFont(AccompanyLabel, h6);
    FitLabel(AccompanyLabel);
    SetPixelFont(Person, h6, Person->font().bold());
    FitLabel(Person);
    // Placed by a fixed width of two and a half characters, not by the text, so the memo mark
    // beside it does not shift as the count changes.
    Person->move(W - 2 * b - (5 * h6) / 2, 2 * b);
    MemoImage->move(Person->x() - MemoImage->width() - 1, 2 * b + 2);
    SetPixelFont(StayTime, h5);
    StayTime->setGeometry(6 * b, RoomName->y() + h6 + 2, 3 * h5, h5 + 6);
    PlaceNameRow();
    SetPixelFont(Memo, h6);
    const int memoHeight = h6 + 8;
    Memo->setGeometry(6 * b, H - memoHeight - 2 * b - 2, W - 12 * b, memoHeight);
    // Read back from StayTime and Memo, so both have to be placed first. At 180 by 143 the names
    // get x 97, y 61, 71 wide and 44 high; the + 1 is there because QRect::right() is one less
    // than left plus width.
    const int castTop = StayTime->y();
    const int castLeft = StayTime->geometry().right() + 1 + 4;
    FCastNameRect = QRect(castLeft, castTop, Memo->geometry().right() + 1 - castLeft, std::max(0, Memo->y() - castTop - 2));
    if (CastNameEdit) CastNameEdit->setGeometry(FCastNameRect);
    SetPixelFont(ReserveConfirm, h6);
    FitLabel(ReserveConfirm);
    ReserveConfirm->move(2 * b, Memo->y());
    SetLineSpace();
    update();
}

// Fills the row from the right: accompany label, then charge stop mark, and the name takes the
// rest. Runs after a change of text as well as of size. In a 180 wide tile with only the mark
// showing, the mark sits at 151 and the name has 149 - 4 = 145 pixels.
void TRoomForm::PlaceNameRow()
{
    const int b = RoomPanel->lineWidth();
    int right = RoomPanel->width() - 2 * b;
    AccompanyLabel->move(RoomPanel->width() - AccompanyLabel->width() - 4, RoomName->y());
    // isHidden() reports the element's own state, where isVisible() would also be false while the
    // floor itself is not on screen.
    if (!AccompanyLabel->isHidden() && !AccompanyLabel->text().isEmpty()) right = AccompanyLabel->x() - 2;
    ChargeStopMark->move(right - ChargeStopMark->width(), RoomName->y());
    if (!ChargeStopMark->isHidden()) right = ChargeStopMark->x() - 2;
    const int room = std::max(1, right - RoomName->x());
    // Shortened from FNameText, not from the label, so that a name cut once comes back in full
    // when there is room again.
    RoomName->setText(FSized ? RoomName->fontMetrics().elidedText(FNameText, Qt::ElideRight, room) : FNameText);
    FitLabel(RoomName);
}

bool TRoomForm::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease:
        // The click counts on release, and a double click therefore emits Clicked twice. The
        // reservation notice takes the click without passing it on.
        if (watched != ReserveConfirm && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            emit Clicked(this);
        return true;
    default:
        return QWidget::eventFilter(watched, e);
    }
}

void TRoomForm::StartMove()
{
    auto* drag = new QDrag(RoomPanel);
    MyDragObject = new TRoomDragObject(FRptr, RoomNumber->text());
    // The drag owns the data from here on. MyDragObject only borrows it and is cleared once the
    // drag has ended.
    drag->setMimeData(MyDragObject);
    drag->setPixmap(RoomPanel->grab().scaled(RoomPanel->size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    emit StatusMessage(MovePrompt);
    // exec runs its own event loop, and the drag may be gone when it returns; the guard then reads
    // null.
    QPointer<QDrag> guard(drag);
    drag->exec(Qt::MoveAction);
    if (guard) guard->deleteLater();
    MyDragObject = nullptr;
    emit StatusMessage(QString());
}

const TRoomDragObject* TRoomForm::AcceptedMove(const QMimeData* data) const
{
    const auto* source = qobject_cast<const TRoomDragObject*>(data);
    // The cast yields null for data that is not one of our tiles, such as a file or text. The
    // panel colour is that of the last Apply, so a table counts as vacant as it was last drawn.
    // All three drag handlers ask here and so agree.
    if (!source || source->Rptr == FRptr || FView.Panel != RoomVacantColor) return nullptr;
    return source;
}

void TRoomForm::dragEnterEvent(QDragEnterEvent* e)
{
    if (AcceptedMove(e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

void TRoomForm::dragMoveEvent(QDragMoveEvent* e)
{
    if (AcceptedMove(e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

void TRoomForm::dropEvent(QDropEvent* e)
{
    const TRoomDragObject* source = AcceptedMove(e->mimeData());
    if (!source) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    DropMove(*source);
}

// The question shows table numbers while the move works on the indexes of the two tiles. It
// defaults to the second button, so a stray Enter after a drop moves nobody. Nothing here redraws
// either tile.
void TRoomForm::DropMove(const TRoomDragObject& source)
{
    const QString question = u"テーブル"_s + source.RNo + u"をテーブル"_s + RoomNumber->text() + u"へ移動しますか？"_s;
    if (ConfirmMessage(question, mbYesNo | mbDefButton2) != idYes) return;
    RunScreenAction(u"テーブル変更"_s, [&] {
        FRooms.SetRoomChange(source.Rptr, FRptr, SystemOption(spCheckInRankSelectHold));
    });
}
